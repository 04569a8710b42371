#pragma once
// Console self-check of the float 4x4 matrix Mat4: construction, element
// access, text forms and parsing, copies and comparison, columns, float and
// double forms, tolerant comparison and validity, rotation and multiplication,
// translation and scaling, and transposition. Every intermediate result is
// printed to standard output and compared with hand-built truths and with glm
// as an independent reference; each comparison prints a PASSED or FAILED line.
// Nothing in the engine calls it: a program links it and calls mainMat4().

namespace Nyra
{

/// Prints "Beginning Tests:", runs testMethods() and prints
/// "Final Result for Mat4 is <result>"; returns the result (always 0: the
/// PASSED and FAILED lines are informational).
int mainMat4();

/// The twelve sections in order; returns 0.
int testMethods();

} // namespace Nyra
