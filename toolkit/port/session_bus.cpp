#include "toolkit/port/session_bus.h"

namespace kivo::port {

std::string BusSignature(const BusValue& value) {
  switch (value.type) {
    case 'a':
      return "a" + value.element;
    case '(': {
      std::string s = "(";
      for (const BusValue& item : value.items) s += BusSignature(item);
      return s + ")";
    }
    case '{':
      return value.items.size() == 2 ? "{" + BusSignature(value.items[0]) + BusSignature(value.items[1]) + "}" : "{}";
    default:
      return std::string(1, value.type);
  }
}

}  // namespace kivo::port
