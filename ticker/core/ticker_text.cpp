#include "ticker/core/ticker_text.h"

TickerTextRecord TickerText;

void TickerTextRecord::Reserve(int positions) {
  int capacity = Capacity() == 0 ? kTickerTextInitialCapacity : Capacity();
  while (capacity < positions) capacity += kTickerTextGrowth;
  if (capacity == Capacity()) return;
  codes.resize(capacity, kCodeEnd);
  colour.resize(capacity, 0);
  link.resize(capacity, 0);
  image.resize(capacity, 0);
}
