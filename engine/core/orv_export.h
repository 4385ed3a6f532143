/// @file
/// ORVANE_API, the mark of the engine's public API.
#pragma once

/// Marks a class or function of the public API. The engine is compiled with
/// hidden visibility, so liborvane.so exports what carries this mark and
/// nothing else; a program that links the library sees the same mark as an
/// ordinary declaration.
#define ORVANE_API __attribute__((visibility("default")))
