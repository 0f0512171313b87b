#include "ticker/settings/password_prompt.h"

#include "ticker/settings/settings_text.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/text/text.h"
#include "toolkit/widgets/dialogs/dialogs.h"
#include "toolkit/widgets/guiscript/guiscript.h"
#include "toolkit/widgets/views/views.h"

namespace {

constexpr int kKeyEscape = 27;
constexpr int kKeyEnter = 10;

}  // namespace

std::string ScramblePassword(const std::string& plain) {
  std::string text = plain;
  kvrot18(text);
  return text;
}

bool AskSettingsPassword(const std::string& scrambled, bool german) {
  kvWindow prompt;
  if (!prompt.create("%s,x=50%,y=50%,xs=200,ys=150,modal,noclose,noquit,nosysmenu,nosizemenu",
                     Say(german, "Enter Password", "Passwort eingeben").c_str()))
    return false;
  kvGUIScript page;
  page.layoutGrey(Say(german,
                      "To access settings of Vabrel, please enter the password:\n\n<lineinput=liPW,xs=90%,password>"
                      "\n\n<button=btOK,OK,default,x=25%,xs=40%> <button=btCancel,Cancel,x=75%,xs=40%>",
                      "Bitte geben Sie das Passwort für die Einstellungen von Vabrel ein:\n\n"
                      "<lineinput=liPW,xs=90%,password>\n\n<button=btOK,OK,default,x=25%,xs=40%> "
                      "<button=btCancel,Abbrechen,x=75%,xs=40%>")
                      .c_str());
  kvTimer second(1000);
  for (;;) {
    page.focus("liPW");
    int ticks = 0;
    for (;;) {
      const int code = kvgetevent();
      if (!kvrunning() || code == 0) return true;
      if (code == second.code) ++ticks;
      if (ticks > kPasswordTimeoutTicks || code == kKeyEscape || page.isControlEvent(code, "btCancel")) return false;
      const bool submit =
          page.isControlEvent(code, "btOK") || (code == kKeyEnter && !page.hasFocus("btCancel"));
      if (!submit) continue;
      std::string typed;
      page.getText("liPW", typed);
      if (ScramblePassword(typed) == scrambled) return true;
      page.clearText("liPW");
      infoBox("%s", Say(german, "Password incorrect!", "Passwort falsch!").c_str());
      break;  // ask again, the time-out starts anew
    }
  }
}
