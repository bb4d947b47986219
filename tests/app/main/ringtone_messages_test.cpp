// The sentences of the save road put together from a language's texts: the
// values go where the text says, and a text that forgot a place for one
// still shows it; and what an entry of the menu of several phones stands for.
#include "app/main_form/ringtone_messages.h"

#include <gtest/gtest.h>

#include "app/main_form/phone_menu.h"
#include "host/core/text.h"

namespace {

TEST(FillIn, ValuesGoWhereTheTextSaysAndNoneIsLost) {
    const struct {
        const char16_t* text;
        std::initializer_list<std::u16string_view> values;
        const char16_t* expected;
    } cases[] = {
        {u"Saved %s in %s", {u"a.mp3", u"~/Music/Rings"}, u"Saved a.mp3 in ~/Music/Rings"},
        {u"Мелодия %s сохранена в %s", {u"a.mp3", u"~"}, u"Мелодия a.mp3 сохранена в ~"},
        {u"the system reported error %d.", {u"28"}, u"the system reported error 28."},
        // A translation without the places: the values follow it.
        {u"Sent", {u"Pixel"}, u"Sent Pixel"},
        // More places than values, a lone % and a value holding "%s" stay as they are.
        {u"%s to %s, 100 %", {u"50%s"}, u"50%s to %s, 100 %"},
        {u"", {}, u""},
    };
    for (const auto& c : cases) EXPECT_EQ(app::fill_in(c.text, c.values), c.expected);
}

// The phone menu's entry ids name one phone, every phone or none; anything
// else (a stale or damaged id, a phone past the list) sends nowhere.
TEST(PhoneMenu, AnEntryStandsForOnePhoneEveryPhoneOrNone) {
    const struct {
        const char16_t* id;
        std::vector<std::size_t> phones;
    } cases[] = {
        {u"Phone0", {0}},  {u"Phone2", {2}}, {u"EveryPhone", {0, 1, 2}},
        {u"NoPhone", {}},  {u"", {}},        {u"Phone3", {}},
        {u"Phone", {}},    {u"Phone-1", {}}, {u"Phone1x", {}},
        {u"Phone01", {1}}, {u"phone1", {}},  {u"Phone99999999999999999999", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::chosen_phones(c.id, 3), c.phones) << host::utf16_to_utf8(c.id);
    EXPECT_EQ(app::chosen_phones(u"EveryPhone", 0), std::vector<std::size_t>{});
}

}  // namespace
