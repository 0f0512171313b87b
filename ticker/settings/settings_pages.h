// The markup of each page of the Settings tab, in English and German with
// the same controls. Main thread only (the Quick set page lists the example
// pictures among the shipped files).
#pragma once

#include <string>
#include <vector>

// The page's markup; an unknown number gives the Quick set page.
std::string SettingsPageMarkup(bool german, int page);

// The extra examples "example????.pcx" among the shipped files, by number.
struct ExtraExample {
  int number = 0;
  std::string file;
  int height = -1;  // picture height, -1 when it cannot be read
};
std::vector<ExtraExample> FindExtraExamples(const std::string& folder);
// The Quick set page's height for these extra examples.
int QuickSetPageHeight(const std::vector<ExtraExample>& extras);
// The highest extra example number of the Quick set page built last.
int HighestExtraExample();
