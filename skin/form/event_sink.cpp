/*
 * Gives each notification slot a default that hands it unchanged to the forward sink, or ends it
 * with 0 when none is set. Overriding a slot stops the chain there unless the override calls on.
 */
#include "skin/form/event_sink.h"

namespace skinner {

int EventSink::on_click(Control* sender, std::intptr_t argument) {
    // The sender and argument travel unchanged, so the sink at the top sees the control that
    // raised the click, not the containers that passed it on.
    return forward_ ? forward_->on_click(sender, argument) : 0;
}
int EventSink::on_cell_click(Control* sender, int row, int column) {
    return forward_ ? forward_->on_cell_click(sender, row, column) : 0;
}
int EventSink::on_cell_context(Control* sender, int row, int column) {
    return forward_ ? forward_->on_cell_context(sender, row, column) : 0;
}
int EventSink::on_edit_finished(Control* sender, int row, int column) {
    return forward_ ? forward_->on_edit_finished(sender, row, column) : 0;
}
int EventSink::on_notify(Control* sender, std::intptr_t first, std::intptr_t second) {
    return forward_ ? forward_->on_notify(sender, first, second) : 0;
}
int EventSink::on_scroll(Control* sender, int position) {
    return forward_ ? forward_->on_scroll(sender, position) : 0;
}
int EventSink::execute_command(const std::u16string& command) {
    return forward_ ? forward_->execute_command(command) : 0;
}
int EventSink::on_position_changed(Control* sender, double value) {
    return forward_ ? forward_->on_position_changed(sender, value) : 0;
}
int EventSink::on_value_changed(Control* sender) {
    return forward_ ? forward_->on_value_changed(sender) : 0;
}
int EventSink::on_text_changed(Control* sender) {
    return forward_ ? forward_->on_text_changed(sender) : 0;
}
int EventSink::on_header_click(Control* sender, int column) {
    return forward_ ? forward_->on_header_click(sender, column) : 0;
}
int EventSink::on_header_context(Control* sender, int column) {
    return forward_ ? forward_->on_header_context(sender, column) : 0;
}
int EventSink::on_checked_changed(Control* sender) {
    return forward_ ? forward_->on_checked_changed(sender) : 0;
}
int EventSink::on_hot_changed(Control* sender, int row, int column) {
    return forward_ ? forward_->on_hot_changed(sender, row, column) : 0;
}
// Carries no sender. Control overrides it to end at 0, and a panel turns it into a focus claim in
// its own container, so this default is what the other sinks use.
int EventSink::on_focus_changed() {
    return forward_ ? forward_->on_focus_changed() : 0;
}
// The item is passed by reference down the chain, so whichever sink fills it fills the caller's
// object.
int EventSink::on_menu(MenuItem& item) {
    return forward_ ? forward_->on_menu(item) : 0;
}
int EventSink::on_notify_more(Control* sender, std::intptr_t first, std::intptr_t second) {
    // Like the other slots, this returns 0 when no forward sink is set, so a caller cannot tell an
    // unhandled notification from a handler that returned 0.
    return forward_ ? forward_->on_notify_more(sender, first, second) : 0;
}

}  // namespace skinner
