#!/usr/bin/env python3
"""Reference values for tests/framework/random_test.cpp, computed straight from the generator's rules
(additive lagged Fibonacci, 31 words, separation 3; seeding multiplier 1103515145) in plain Python,
with single-precision steps emulated through struct. Run it and paste its output into the test."""
import struct

INITIAL = [int(w, 16) for w in """
9a319039 32d9c024 9b663182 5da1f342 de3b81e0 df0a6fb5 f103bc02 48f340fb
7449e56b beb1dbb0 ab5c5918 946554fd 8c2e680f eb3d799f b11ee0b7 2d436b86
da672e2a 1588ca88 e369735d 904f35f7 d7158fd6 6fa6f051 616e6b96 ac94efdc
36413f93 c622c298 f5a42ab8 8a88d77b f5ad9d0e 8999220b 27fb47b9""".split()]
M32 = 0xFFFFFFFF


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Gen:
    def __init__(self):
        self.s, self.front, self.rear = list(INITIAL), 3, 0

    def seed(self, v):
        self.s[0] = v & 0x7FFFFFFF
        for i in range(1, 31):
            self.s[i] = (self.s[i - 1] * 1103515145 + 12345) & M32
        self.front, self.rear = 3, 0

    def rand(self):
        self.s[self.front] = (self.s[self.front] + self.s[self.rear]) & M32
        r = self.s[self.front] >> 1
        self.front += 1
        if self.front == 31:
            self.front = 0
            self.rear += 1
        else:
            self.rear += 1
            if self.rear == 31:
                self.rear = 0
        return r

    def rand_int(self, a, b):
        if a > b:
            a, b = b, a
        span = (b - a + 1) & M32
        v = (a + self.rand() % span) & M32
        return v - (1 << 32) if v >= 1 << 31 else v

    def rand_float(self, a, b):
        a, b = f32(a), f32(b)
        if a > b:
            a, b = b, a
        lo = int(f32(f32(a * 1000) + 0.5))
        hi = int(f32(f32(b * 1000) + 0.5))
        v = f32(float(self.rand_int(lo, hi)) / 1000)
        return a if v < a else b if v > b else v


def blur_float(x, scale, spread):
    x = f32(x)
    c = f32(f32(x * scale) * f32(1 + spread))
    d = f32(f32(x * scale) * f32(1 - spread))
    hi, lo = max(c, d), min(c, d)
    g = Gen()
    g.seed(int(hi * 123456.0) & M32)
    return g.rand_float(lo, hi)


def hexes(values):
    return ", ".join("0x%08x" % v for v in values)


g = Gen()
print("fresh, first 40 rand():", hexes(g.rand() for _ in range(40)))
g = Gen()
total = 0
for _ in range(100000):
    total = (total + g.rand()) & M32
print("fresh, sum of first 100000 rand() mod 2^32: 0x%08x" % total)
g = Gen(); g.seed(12345)
print("seed(12345), first 8 rand():", hexes(g.rand() for _ in range(8)))
g = Gen(); g.seed(0)
print("seed(0), first 8 rand():", hexes(g.rand() for _ in range(8)))
g = Gen(); g.seed(2024)
print("seed(2024), randInt(1, 6) x 12:", [g.rand_int(1, 6) for _ in range(12)])
g = Gen(); g.seed(2024)
print("seed(2024), randInt(-1000000, 1000000) x 6:", [g.rand_int(-1000000, 1000000) for _ in range(6)])
g = Gen(); g.seed(7)
print("seed(7), randFloat(0, 1) x 8:", ["%.9g" % g.rand_float(0, 1) for _ in range(8)])
g = Gen(); g.seed(7)
print("seed(7), randFloat(0.25, 2.5) x 8:", ["%.9g" % g.rand_float(0.25, 2.5) for _ in range(8)])
for x in (100.0, 3.5, -42.0, 250.0):
    print("blur(scale 1, spread 0.1) of %g: %.9g" % (x, blur_float(x, 1.0, f32(0.1))))
print("blur(scale 2, spread 0.25) of 10: %.9g" % blur_float(10.0, 2.0, 0.25))
