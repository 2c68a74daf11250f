#pragma once
// Sine and cosine of our own, for everything a race's outcome depends on (the car's arc, its
// heading, the arrow the steering reads, the transforms of the course objects it meets).
//
// The C library's sinf and cosf are not the same everywhere: the desktop's (glibc) and the
// browser's (musl, in emscripten) differ in the last bit for about one input in forty, and a lap
// drives through thousands of them, so the same inputs could give a car a slightly different
// path, and a replay a different end, in the two builds. These are computed with nothing but
// IEEE additions and multiplications in double precision (no fused multiply-add: Trig.cpp is
// built with -ffp-contract=off) and rounded once to float, so every build gives the same bits.
// Within float precision they are the true values (the rare half-way cases aside), for any
// angle a race meets (|x| below 1e5 radians).
namespace arc::trig {

float Sin(float radians);
float Cos(float radians);
// Both at once, with one reduction of the angle.
void SinCos(float radians, float& sine, float& cosine);

}  // namespace arc::trig
