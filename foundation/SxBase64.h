#pragma once

// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks) over byte
// strings, and the keyed XOR scrambler built on it. Only the standard library
// is used here, so build tools can share this very code with the program.
//
// The alphabet is a process-wide object made by startBase64Alphabet and freed
// by stopBase64Alphabet; the codec must not be used outside that span.

#include <cstddef>
#include <string>

void startBase64Alphabet();
void stopBase64Alphabet();
bool isBase64AlphabetStarted() noexcept;

// The 64 characters "A".."Z", "a".."z", "0".."9", "+", "/".
const std::string& getBase64Alphabet();

std::string base64Encode(const void* bytes, std::size_t length);

// Reads from the start up to the first "=" or the first character outside the
// alphabet; a final incomplete group of n characters gives n - 1 bytes.
std::string base64Decode(const std::string& text);

// Byte i of the plain bytes XOR byte (i mod key length) of the key, as base64.
std::string scrambleBytes(const std::string& key, const std::string& plain);

// The inverse: decodes and XORs with the key. A scrambled byte 0 (a plain
// character that equalled its key character) and a plain 0 are dropped.
std::string unscrambleBytes(const std::string& key, const std::string& scrambled);
