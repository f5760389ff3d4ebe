/*
 * Decodes the DOS, NT and section headers field by field from bytes in file order. Each
 * FieldReader call reads the next field after the last one, so the order of the reads must follow
 * the on-disk layout exactly. decodeNtHeaders reads the signature, then the file header, then the
 * optional header from one reader, so each part starts where the previous part ended.
 */
#include "loader/pe_headers.h"

#include "loader/image_bytes.h"

namespace orvanix {

DosHeader decodeDosHeader(std::span<const std::byte> bytes) {
    FieldReader in(bytes);
    DosHeader header;
    header.magic = in.u16();
    // The 29 two-byte fields after the magic fill bytes 2 to 59, so newHeaderOffset is read at
    // byte 60.
    for (auto& field : header.stubFields) field = in.u16();
    // Read as signed so readHeaders can reject a negative offset.
    header.newHeaderOffset = static_cast<std::int32_t>(in.u32());
    return header;
}

namespace {

FileHeader readFileHeader(FieldReader& in) {
    FileHeader header;
    header.machine = in.u16();
    header.numberOfSections = in.u16();
    header.timeDateStamp = in.u32();
    header.pointerToSymbolTable = in.u32();
    header.numberOfSymbols = in.u32();
    header.sizeOfOptionalHeader = in.u16();
    header.characteristics = in.u16();
    return header;
}

OptionalHeader32 readOptionalHeader(FieldReader& in) {
    OptionalHeader32 header;
    header.magic = in.u16();
    header.majorLinkerVersion = in.u8();
    header.minorLinkerVersion = in.u8();
    header.sizeOfCode = in.u32();
    header.sizeOfInitializedData = in.u32();
    header.sizeOfUninitializedData = in.u32();
    header.addressOfEntryPoint = in.u32();
    header.baseOfCode = in.u32();
    header.baseOfData = in.u32();
    header.imageBase = in.u32();
    header.sectionAlignment = in.u32();
    header.fileAlignment = in.u32();
    header.majorOperatingSystemVersion = in.u16();
    header.minorOperatingSystemVersion = in.u16();
    header.majorImageVersion = in.u16();
    header.minorImageVersion = in.u16();
    header.majorSubsystemVersion = in.u16();
    header.minorSubsystemVersion = in.u16();
    header.win32VersionValue = in.u32();
    header.sizeOfImage = in.u32();
    header.sizeOfHeaders = in.u32();
    header.checkSum = in.u32();
    header.subsystem = in.u16();
    header.dllCharacteristics = in.u16();
    header.sizeOfStackReserve = in.u32();
    header.sizeOfStackCommit = in.u32();
    header.sizeOfHeapReserve = in.u32();
    header.sizeOfHeapCommit = in.u32();
    header.loaderFlags = in.u32();
    header.numberOfRvaAndSizes = in.u32();
    // All 16 entries are always read, whatever numberOfRvaAndSizes says.
    for (auto& directory : header.dataDirectories) {
        directory.virtualAddress = in.u32();
        directory.size = in.u32();
    }
    return header;
}

}  // namespace

NtHeaders32 decodeNtHeaders(std::span<const std::byte> bytes) {
    FieldReader in(bytes);
    NtHeaders32 headers;
    headers.signature = in.u32();
    headers.fileHeader = readFileHeader(in);
    // The optional header begins 24 bytes in: 4 bytes of signature plus the 20-byte file header.
    headers.optionalHeader = readOptionalHeader(in);
    return headers;
}

SectionHeader decodeSectionHeader(std::span<const std::byte> bytes) {
    FieldReader in(bytes);
    SectionHeader header;
    // The eight name bytes are read one at a time, with no terminator expected.
    for (auto& c : header.name) c = in.u8();
    header.virtualSize = in.u32();
    header.virtualAddress = in.u32();
    header.sizeOfRawData = in.u32();
    header.pointerToRawData = in.u32();
    header.pointerToRelocations = in.u32();
    header.pointerToLinenumbers = in.u32();
    header.numberOfRelocations = in.u16();
    header.numberOfLinenumbers = in.u16();
    header.characteristics = in.u32();
    return header;
}

}  // namespace orvanix
