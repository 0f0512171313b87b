#include "ticker/content/custom_messages.h"

#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "toolkit/core/environment/environment.h"

std::string DefaultMessagesText(int language) {
  if (language == 1)
    return "Geben Sie einfach den gew\xC3\xBCnschten Text ein und dr\xC3\xBC"
           "cken Sie \"Jetzt aktualisieren\".\n"
           "<color=ff8000>Farben gehen so, </color><img src=\"eximg_symbol3.gif\"> und Bilder so.\n"
           "Datum und Uhrzeit: <day>.<month>.<year> <time_s>\n";
  return "Enter the desired message and press \"Update now!\".\n"
         "<color=ff8000>Define colors </color><img src=\"eximg_symbol3.gif\"> and images.\n"
         "Date and time: <month>/<day>/<year> <time12_s>\n";
}

void CreateDefaultMessages() {
  const std::string file = InAppData(kCustomMessagesFile);
  if (kvfile_exists(file.c_str())) return;
  if (!kvfile_writetext(DefaultMessagesText(TickerSettings.language), file.c_str()))
    LogLine("could not write %s", kCustomMessagesFile);
}
