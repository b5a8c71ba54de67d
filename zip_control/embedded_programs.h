#pragma once
// The two archive programs carried inside the library, with the length and
// CRC-16 of each, fixed when the library is built.
#include <cstddef>
#include <cstdint>

namespace zandrel {

enum ProgramId { ZipProgram = 1, UnzipProgram = 2 };

struct EmbeddedProgram {
    const unsigned char *data;
    std::size_t length;
    std::uint16_t crc;
};

const EmbeddedProgram &embeddedProgram(int id);

} // namespace zandrel
