// Benchmark baseline: the round trip of one small reliable message over a
// bare ENet connection on 127.0.0.1 (an echoing host on its own thread), with
// nothing of the peer's handshake, encryption or queues on the way.
#pragma once

// Mean microseconds per round trip over `iterations` messages of `size`
// bytes; negative when the connection cannot be made.
double EnetRoundTripMicros(int iterations, int size);
