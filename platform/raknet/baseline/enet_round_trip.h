// Benchmark baseline: the round trip of one small reliable request and its
// answer over a bare ENet connection on 127.0.0.1 (an answering host on its
// own thread), with nothing of the peer's handshake, encryption or queues on
// the way. Both ends poll without waiting, as a client and server that spin.
#pragma once

// Mean microseconds per round trip over `iterations` requests of
// `requestSize` bytes, each answered with `answerSize` bytes; negative when
// the connection cannot be made or an answer does not come.
double EnetRoundTripMicros(int iterations, int requestSize, int answerSize);
