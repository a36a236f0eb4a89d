#pragma once
// The keyboard in the program's entry fields: Enter moves the focus to the
// next control, as Tab does, and never presses a button; each field takes
// only the keys its kind allows.
class QWidget;

namespace velmora {

// What a field takes from the keyboard besides Enter.
enum class EntryKeys {
    Any,           // every key
    Digits,        // of the typed characters only 0-9
    Date,          // digits and "." (editing keys, selection and shortcuts as in any field)
    Time,          // digits and ":"
    Amount,        // digits and ","; "." and the keypad's decimal key type the comma
    SignedAmount,  // as Amount, and "-"
    None,          // no typed character: a pick list is chosen from, never typed into
    // The stricter form, where every other key is dropped as well (editing
    // and shortcut keys, Esc among them):
    ChooseOnly,  // Tab and the arrows up and down: a list chosen from with the keyboard
};

// Sets the field's keys; the first call installs the key handling on it.
void set_entry_keys(QWidget *field, EntryKeys keys);
// Any for a field without its own keys.
EntryKeys entry_keys(const QWidget *field);

// Enter on a focused push or tool button of the window presses it, as Space
// does, also where the button is no default (fields still move on with
// Enter). No button becomes the window's default by itself: Enter elsewhere
// (in a grid, a list) presses only a button the window made its default.
// Installing it again changes nothing.
void set_enter_presses_buttons(QWidget *window);

// Moves the focus from the widget to the next control of its window that
// takes the focus by Tab (enabled, shown), as Tab does.
void focus_next_control(QWidget *from);

}  // namespace velmora
