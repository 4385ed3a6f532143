// OrvGlCallCounter: the GL calls a program makes, counted where they reach
// the driver's library. Linking orvane_gl_call_counter into a program puts a
// counting function in front of each GL entry point the engine, GLU and the
// plain OpenGL reference call by their symbol (the core OpenGL 1.1 calls and
// the few later ones the reference names), and glXGetProcAddressARB hands
// out counting functions for every entry point the renderer loads by name
// (the backend's entry-point list and the multitexture ones). Each counting
// function adds one and calls the driver's own, so only the programs that
// link it pay for it: a counter and one more call per GL call.
//
// Window-system calls (glX*) are not GL calls and are not counted; neither
// are the commands a display list replays inside the driver.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class OrvGlCallCounter {
  public:
    // Starts every count again from 0.
    static void reset();
    // The GL calls made since the last reset, all entry points together.
    static uint64_t total();
    // The calls since the last reset by entry point, for those called at
    // least once; an entry point reached both by its symbol and through a
    // loaded pointer counts once under its name.
    static std::map<std::string, uint64_t> byEntryPoint();
};
