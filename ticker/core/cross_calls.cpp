#include "ticker/core/cross_calls.h"

constinit CrossCallsRecord CrossCalls;
