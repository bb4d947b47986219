// The on-screen keyboard's figures on the headless screen:
//   BM_DrawPanel/W     drawing the whole panel anew (what a change of page,
//                      Shift or pressed key costs once) on a W-pixel-wide screen
//   BM_TapToScreen/W   a key tapped (down and up, its messages sent) to the
//                      composed screen, with the pressed look drawn and undone
//   BM_ComposeUp/W     composing the whole screen with the panel up and unchanged
#include <benchmark/benchmark.h>

#include <string>

#include "host/display/display.h"
#include "host/display/virtual_keys.h"
#include "host/gfx/device_context.h"
#include "host/shell/shell_font.h"
#include "host/sip/input_panel.h"
#include "host/sip/sip_keyboard.h"
#include "host/sip/sip_painter.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

using namespace host;

namespace {

LResult sink_proc(Hwnd h, uint32_t m, WParam w, LParam l) {
    return def_window_proc(h, m, w, l);
}

host::Size screen_of(int width) {
    return width == 240 ? host::Size{240, 320} : host::Size{480, 640};
}

// A headless screen of that width with a focused window and the panel up.
void open_with_panel(int width) {
    std::string reason;
    if (!open_display(DisplayKind::headless, screen_of(width), &reason)) std::abort();
    change_screen_size(screen_of(width));
    if (!class_exists(u"SipBench")) register_class({u"SipBench", 0, &sink_proc});
    static Hwnd window = kNoWindow;
    if (!is_window(window)) {
        WindowCreate c;
        c.class_name = u"SipBench";
        c.style = WS_VISIBLE;
        window = create_window(c);
    }
    set_foreground_window(window);
    set_focus(window);
    show_input_panel(true);
    pump_until_idle();
}

void BM_DrawPanel(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int scale = detail::shell_scale(screen_of(width));
    Surface surface(width, sip::kSipHeight * scale);
    DeviceContext dc(surface);
    sip::SipView view;
    for (auto _ : state) {
        sip::paint_sip(dc, surface.bounds(), scale, view);
        benchmark::DoNotOptimize(surface.at(0, 0));
    }
}

void BM_TapToScreen(benchmark::State& state) {
    open_with_panel(static_cast<int>(state.range(0)));
    sip::SipKeyboard& keyboard = sip::SipKeyboard::instance();
    const Rect key = input_panel_key_rect(sip::SipAction::character, u'g');
    const Point p{key.x + key.width / 2, key.y + key.height / 2};
    for (auto _ : state) {
        keyboard.press(p);
        benchmark::DoNotOptimize(compose_screen().at(p.x, p.y));
        keyboard.release(p);
        benchmark::DoNotOptimize(compose_screen().at(p.x, p.y));
        pump_until_idle();  // the sink takes the key's messages
    }
}

void BM_ComposeUp(benchmark::State& state) {
    open_with_panel(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(compose_screen().at(0, 0));
}

BENCHMARK(BM_DrawPanel)->Arg(240)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapToScreen)->Arg(240)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeUp)->Arg(240)->Arg(480)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
