#include "ticker/content/image_table.h"

std::vector<std::unique_ptr<ImageEntry>>& ImageTable = *new std::vector<std::unique_ptr<ImageEntry>>;
