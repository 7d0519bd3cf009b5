// StandardStreams: the tool's standard output and error, as bytes.
#pragma once

namespace kivo::platform {

// From now on standard output and standard error carry the bytes written,
// with no line ends rewritten: a UTF-16 .reg export sent to standard output
// arrives as it would in a file, on every system.
void UseBinaryStandardStreams();

}  // namespace kivo::platform
