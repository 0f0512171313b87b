// The ticker's control interface on the session bus, for scripts and keys
// bound in the desktop: pause, resume, next source, read the source again,
// the settings window, quit, a one-time message; the state as properties
// with change signals. The bus calls only note requests; the main loop
// carries them out on its next turn (a request never runs inside the bus's
// dispatch, which sits in the idle wait). Main thread only.
#pragma once

#include <string>
#include <string_view>

constexpr const char* kBusName = "org.vabrel.Ticker";
constexpr const char* kBusNameSecondLine = "org.vabrel.Ticker2";
constexpr const char* kBusPath = "/org/vabrel/Ticker";
constexpr const char* kBusInterface = "org.vabrel.Ticker1";
// How long a switch of vabrel waits for the running ticker's answer.
constexpr int kBusCommandTimeoutMs = 5000;

// Connects, serves the object and asks for the name (the second line's for
// the second line). Without a bus, or with the name held by a ticker on
// another folder, one log line says so and the ticker runs on without it.
void StartBusControl();
// One turn of the main loop: carries out the requests that arrived, keeps
// the held line held, emits PropertiesChanged for what changed (`fifth`:
// the 200 ms tick, when the headline at the left edge is looked at), and
// logs once when the bus connection is lost.
void ServeBusRequests(bool fifth);

// The switches -pause, -resume, -togglepause, -next, -reload and
// -message=TEXT: sends the method to the running ticker on this folder's
// line. Returns false when there is no such switch; exitCode is then left
// alone. Otherwise exitCode is 0 when the ticker answered, else 1 with a
// line on standard error.
bool RunBusSwitches(int& exitCode);

// The headline at the line's left edge (the text of the link there), as
// UTF-8, at most 300 characters.
std::string HeadlineAtLeftEdge();
