// kvGUIScript: which named control an event code came from, and access to
// the page's controls by name, acting by kind.
#include <cstdlib>

#include "toolkit/core/services/services.h"
#include "toolkit/widgets/controls/controls.h"
#include "toolkit/widgets/guiscript/guiscript_internal.h"

using K = kvGUIKind;

namespace kivo::guiscript {

bool takes_part_in_control_events(kvGUIKind k) {
  switch (k) {
    case K::Button: case K::Link: case K::SwitchButton: case K::CheckBox: case K::Terminal: case K::View:
    case K::ListBox: case K::TabBar: case K::Slide: case K::UpDownControl: case K::LineInput: case K::ComboBox:
      return true;
    default: return false;
  }
}

bool takes_part_in_input_events(kvGUIKind k) {
  return k == K::ListBox || k == K::LineInput || k == K::Editor || k == K::RTFEditor;
}

}  // namespace kivo::guiscript

namespace {

template <class T>
T* as(const kvGUIEntry& e) {
  return static_cast<T*>(e.control.get());
}

bool any_control(kvGUIKind k) { return k != K::YPoint && k != K::XPoint && k != K::Unused; }

bool has_get_text(kvGUIKind k) {
  return k == K::LineInput || k == K::UpDownControl || k == K::ListBox || k == K::ComboBox || k == K::Editor ||
         k == K::RTFEditor;
}
bool has_get_value(kvGUIKind k) {
  switch (k) {
    case K::LineInput: case K::UpDownControl: case K::ListBox: case K::ComboBox: case K::Button:
    case K::SwitchButton: case K::CheckBox: case K::TabBar: case K::Slide: case K::ProgressBar: case K::YPoint:
    case K::XPoint:
      return true;
    default: return false;
  }
}
bool has_set_text(kvGUIKind k) {
  return k == K::LineInput || k == K::UpDownControl || k == K::Slide || k == K::ComboBox || k == K::Terminal ||
         k == K::Editor || k == K::RTFEditor;
}
bool has_set_value(kvGUIKind k) {
  switch (k) {
    case K::ListBox: case K::ComboBox: case K::LineInput: case K::UpDownControl: case K::CheckBox:
    case K::SwitchButton: case K::Button: case K::TabBar: case K::Slide: case K::ProgressBar:
      return true;
    default: return false;
  }
}
bool has_clear_text(kvGUIKind k) { return k == K::ListBox || k == K::LineInput || k == K::Editor || k == K::RTFEditor; }
bool has_focus_ops(kvGUIKind k) {
  return k == K::Button || k == K::ListBox || k == K::LineInput || k == K::ComboBox || k == K::UpDownControl ||
         k == K::Editor || k == K::RTFEditor;
}
bool can_disable(kvGUIKind k) {
  switch (k) {
    case K::Button: case K::Link: case K::SwitchButton: case K::UpDownControl: case K::ComboBox: case K::CheckBox:
    case K::LineInput: case K::Editor: case K::RTFEditor: case K::ListBox:
      return true;
    default: return false;
  }
}
bool is_link(kvGUIKind k) { return k == K::Link; }

}  // namespace

// ---- Event identification --------------------------------------------------------------------

bool kvGUIScript::name_of(int code, int code_index, bool (*takes_part)(kvGUIKind), std::string& name) const {
  for (const kvGUIEntry& e : table_) {
    if (!e.inUse || !e.control || !takes_part(e.kind)) continue;
    if (e.control->codes[code_index] != code) continue;
    name = e.name;
    return true;
  }
  return false;
}

bool kvGUIScript::nameOfControlEvent(int code, std::string& name) const {
  return name_of(code, 0, kivo::guiscript::takes_part_in_control_events, name);
}

bool kvGUIScript::nameOfInputEvent(int code, std::string& name) const {
  return name_of(code, 14, kivo::guiscript::takes_part_in_input_events, name);
}

bool kvGUIScript::isControlEvent(int code, const char* name) const {
  std::string found;
  return name && nameOfControlEvent(code, found) && found == name;
}

bool kvGUIScript::isInputEvent(int code, const char* name) const {
  std::string found;
  return name && nameOfInputEvent(code, found) && found == name;
}

// ---- Access by name ----------------------------------------------------------------------------

const kvGUIEntry* kvGUIScript::first_with(const char* name, bool (*supports)(kvGUIKind)) const {
  if (!name) return nullptr;
  for (const kvGUIEntry& e : table_) {
    if (!e.inUse || e.name != name || !supports(e.kind)) continue;
    if (any_control(e.kind) && !e.control) continue;
    return &e;
  }
  return nullptr;
}

kvControl* kvGUIScript::find(const char* name) const {
  const kvGUIEntry* e = first_with(name, any_control);
  return e ? e->control.get() : nullptr;
}

kvGUIKind kvGUIScript::kindOf(const char* name) const {
  if (!name) return K::Unused;
  for (const kvGUIEntry& e : table_)
    if (e.inUse && e.name == name) return e.kind;
  return K::Unused;
}

bool kvGUIScript::getText(const char* name, std::string& text) const {
  const kvGUIEntry* e = first_with(name, has_get_text);
  if (!e) return false;
  switch (e->kind) {
    case K::LineInput:
    case K::UpDownControl: text = as<kvLineInput>(*e)->getText(); return true;
    case K::ListBox: return as<kvListBox>(*e)->getText(text) >= 0;
    case K::ComboBox: text = as<kvComboBox>(*e)->getText(); return true;
    case K::Editor:
    case K::RTFEditor: text = as<kvEdit>(*e)->getText(); return true;
    default: return false;
  }
}

int kvGUIScript::getValue(const char* name) const {
  const kvGUIEntry* e = first_with(name, has_get_value);
  if (!e) return 0;
  switch (e->kind) {
    case K::Button: return as<kvButton>(*e)->isPressed() ? 1 : 0;
    case K::SwitchButton: return as<kvSwitchButton>(*e)->isOn() ? 1 : 0;
    case K::CheckBox: return as<kvCheckBox>(*e)->isChecked() ? 1 : 0;
    case K::TabBar: return as<kvTabBar>(*e)->selected();
    case K::Slide: return as<kvSlide>(*e)->value();
    case K::ProgressBar: return as<kvProgressBar>(*e)->value();
    case K::LineInput: return as<kvLineInput>(*e)->getValue();
    case K::UpDownControl: return as<kvUpDownControl>(*e)->getValue();
    case K::ListBox: return as<kvListBox>(*e)->getValue();
    case K::ComboBox: return as<kvComboBox>(*e)->getValue();
    case K::YPoint:
    case K::XPoint: return e->saved;
    default: return 0;
  }
}

bool kvGUIScript::setText(const char* name, const char* text) {
  const kvGUIEntry* e = first_with(name, has_set_text);
  if (!e) return false;
  const char* t = text ? text : "";
  switch (e->kind) {
    case K::Slide: as<kvSlide>(*e)->setText(t); return true;
    case K::Terminal: as<kvTerminal>(*e)->setText(t); return true;
    case K::LineInput:
    case K::UpDownControl: as<kvLineInput>(*e)->setText(t); return true;
    case K::ComboBox: return as<kvComboBox>(*e)->setText(t);
    case K::Editor:
    case K::RTFEditor: as<kvEdit>(*e)->setText(t); return true;
    default: return false;
  }
}

bool kvGUIScript::setValue(const char* name, int value) {
  const kvGUIEntry* e = first_with(name, has_set_value);
  if (!e) return false;
  switch (e->kind) {
    case K::Button: as<kvButton>(*e)->press(value != 0); return true;
    case K::SwitchButton: as<kvSwitchButton>(*e)->setOn(value != 0); return true;
    case K::CheckBox: as<kvCheckBox>(*e)->setChecked(value != 0); return true;
    case K::TabBar: as<kvTabBar>(*e)->select(value); return true;
    case K::Slide: as<kvSlide>(*e)->setPosition(value); return true;
    case K::ProgressBar: as<kvProgressBar>(*e)->setValue(value); return true;
    case K::LineInput: as<kvLineInput>(*e)->setValue(value); return true;
    case K::UpDownControl: as<kvUpDownControl>(*e)->setValue(value); return true;
    case K::ListBox: as<kvListBox>(*e)->setValue(value); return true;
    case K::ComboBox: as<kvComboBox>(*e)->setValue(value); return true;
    default: return false;
  }
}

bool kvGUIScript::clearText(const char* name) {
  const kvGUIEntry* e = first_with(name, has_clear_text);
  if (!e) return false;
  switch (e->kind) {
    case K::LineInput: as<kvLineInput>(*e)->clearText(); return true;
    case K::ListBox: as<kvListBox>(*e)->clearText(); return true;
    case K::Editor:
    case K::RTFEditor: as<kvEdit>(*e)->clearText(); return true;
    default: return false;
  }
}

bool kvGUIScript::hasFocus(const char* name) const {
  const kvGUIEntry* e = first_with(name, has_focus_ops);
  return e && e->control->focused;
}

bool kvGUIScript::focus(const char* name) {
  const kvGUIEntry* e = first_with(name, has_focus_ops);
  if (!e) return false;
  switch (e->kind) {
    case K::Button: return as<kvButton>(*e)->focus();
    case K::LineInput:
    case K::UpDownControl: return as<kvLineInput>(*e)->focus();
    case K::ListBox: return as<kvListBox>(*e)->focus();
    case K::ComboBox: return as<kvComboBox>(*e)->focus();
    case K::Editor:
    case K::RTFEditor: return as<kvEdit>(*e)->focus();
    default: return false;
  }
}

namespace {

void set_grey(const kvGUIEntry& e, bool grey) {
  switch (e.kind) {
    case K::Button:
    case K::Link: grey ? as<kvButton>(e)->disable() : as<kvButton>(e)->enable(); break;
    case K::SwitchButton: grey ? as<kvSwitchButton>(e)->disable() : as<kvSwitchButton>(e)->enable(); break;
    case K::CheckBox: grey ? as<kvCheckBox>(e)->disable() : as<kvCheckBox>(e)->enable(); break;
    case K::LineInput: grey ? as<kvLineInput>(e)->disable() : as<kvLineInput>(e)->enable(); break;
    case K::UpDownControl: grey ? as<kvUpDownControl>(e)->disable() : as<kvUpDownControl>(e)->enable(); break;
    case K::ListBox: grey ? as<kvListBox>(e)->disable() : as<kvListBox>(e)->enable(); break;
    case K::ComboBox: grey ? as<kvComboBox>(e)->disable() : as<kvComboBox>(e)->enable(); break;
    case K::Editor:
    case K::RTFEditor: grey ? as<kvEdit>(e)->disable() : as<kvEdit>(e)->enable(); break;
    default: break;
  }
}

}  // namespace

void kvGUIScript::disable(const char* name) {
  if (!name) return;
  for (const kvGUIEntry& e : table_)
    if (e.inUse && e.control && e.name == name && can_disable(e.kind)) set_grey(e, true);
}

void kvGUIScript::enable(const char* name) {
  if (!name) return;
  for (const kvGUIEntry& e : table_)
    if (e.inUse && e.control && e.name == name && can_disable(e.kind)) set_grey(e, false);
}

bool kvGUIScript::openLink(const char* name) {
  const kvGUIEntry* e = first_with(name, is_link);
  if (!e) return false;
  const kvButton* link = as<kvButton>(*e);
  kvopenurl(link->url.empty() ? link->label.c_str() : link->url.c_str());
  return true;
}
