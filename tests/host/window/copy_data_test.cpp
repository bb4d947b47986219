/*
 * Delivers WM_COPYDATA payloads as another process would to a window whose procedure reads them as
 * UTF-16 text, and checks which byte counts and data types reach it and what the sender gets back.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/window/message_queue.h"
#include "host/window/remote_windows.h"
#include "host/window/window.h"

using namespace host;

namespace {

struct Received {
    int count = 0;
    std::u16string text;
};
// Global because copy_proc is a plain function registered with the class; each case resets it
// before delivering.
Received received;

LResult copy_proc(Hwnd h, uint32_t m, WParam w, LParam l) {
    if (m != WM_COPYDATA) return def_window_proc(h, m, w, l);
    const auto* copy = reinterpret_cast<const CopyData*>(l);
    ++received.count;
    // Only whole 2-byte units are kept: 5 bytes give "hi", a single byte gives nothing.
    received.text.assign(static_cast<const char16_t*>(copy->data), copy->size / 2);
    return 1;
}

}  // namespace

// WM_COPYDATA from another process: bytes the sender chose, never trusted.
TEST(CopyDataFromAnotherProcess, TakesWholeUtf16UnitsOfTextOnly) {
    register_class({u"CopyProbe", 0, &copy_proc});
    WindowCreate c;
    c.class_name = u"CopyProbe";
    const Hwnd w = create_window(c);
    ASSERT_FALSE(is_null(w));
    const std::u16string hi = u"hi";
    const std::string hi_bytes(reinterpret_cast<const char*>(hi.data()), 4);
    struct Case {
        uint64_t type;
        std::string bytes;
        LResult answer;
        std::u16string text;
    } cases[] = {
        {0, hi_bytes, 1, u"hi"},
        {0, hi_bytes + 'x', 1, u"hi"},  // an odd byte count: the half unit is dropped
        {0, std::string(1, 'x'), 1, u""},
        {0, "", 1, u""},        // no data: an empty text
        {7, hi_bytes, 0, u""},  // another data type: refused
    };
    for (const Case& k : cases) {
        received = {};
        EXPECT_EQ(remote::deliver_copy_data(w, 0, k.type, k.bytes), k.answer) << k.bytes.size();
        // A refused type never reaches the procedure, so the count stays 0 along with the answer.
        EXPECT_EQ(received.count, k.answer ? 1 : 0);
        EXPECT_EQ(received.text, k.text);
    }
    destroy_window(w);
}
