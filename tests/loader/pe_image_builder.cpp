/*
 * Builds a small PE32 image in memory for loader tests. The add*, import, export and addSection
 * calls only record data: bytes go into the main-section buffer, and imports, exports, relocation
 * slots and extra sections go into lists. build() copies that buffer and appends the import,
 * export and relocation tables through a SectionWriter. It then writes zeroed headers and a
 * section table, followed by each section's raw data. Every RVA handed out is kMainSectionRva plus
 * a buffer offset, so tables are appended only after the data, which keeps earlier RVAs valid.
 * build() is const and works on a copy, so calling it twice gives equal images.
 */
#include "pe_image_builder.h"

#include <algorithm>
#include <map>

namespace orvanix::test {

namespace {

// Raw section data is padded to 0x200 in the file, while sections are laid out in memory on 0x1000
// pages.
constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kSectionAlignment = 0x1000;

// Rounds up to a multiple of alignment. The input is 64-bit so that rva plus size cannot wrap
// before rounding. For example, alignTo(0x1234, 0x1000) gives 0x2233 / 0x1000 = 2, times 0x1000 =
// 0x2000.
std::uint32_t alignTo(std::uint64_t value, std::uint32_t alignment) {
    return static_cast<std::uint32_t>((value + alignment - 1) / alignment * alignment);
}

// Grows with zero bytes up to a multiple of alignment: a size of 5 becomes 8 for alignment 4. An
// empty buffer stays empty.
void padTo(Bytes& bytes, std::size_t alignment) {
    bytes.resize((bytes.size() + alignment - 1) / alignment * alignment);
}

// Appends to the main section's contents, which start at kMainSectionRva.
class SectionWriter {
public:
    // Holds a reference only, so the buffer must outlive the writer; build() uses it on its local
    // copy.
    explicit SectionWriter(Bytes& bytes) : bytes_(bytes) {}

    // The next free RVA is the one just past the buffer's current end.
    std::uint32_t rva() const {
        return pe_layout::kMainSectionRva + static_cast<std::uint32_t>(bytes_.size());
    }
    // The new bytes are zero, so any field never written stays 0. Writes through u16 and u32 fill
    // in fields afterwards.
    std::uint32_t reserve(std::size_t size) {
        const std::uint32_t at = rva();
        bytes_.resize(bytes_.size() + size);
        return at;
    }
    // Reserving size + 1 leaves the terminating zero byte to the zero fill; only the characters
    // are copied.
    std::uint32_t text(const std::string& text) {
        const std::uint32_t at = reserve(text.size() + 1);
        std::transform(text.begin(), text.end(), bytes_.begin() + offset(at),
                       [](char c) { return static_cast<std::byte>(c); });
        return at;
    }
    void u16(std::uint32_t at, std::uint16_t value) { putU16(bytes_, offset(at), value); }
    void u32(std::uint32_t at, std::uint32_t value) { putU32(bytes_, offset(at), value); }
    void align(std::size_t alignment) { padTo(bytes_, alignment); }

private:
    // Inverse of rva(). Writes land in putU16, whose at() throws std::out_of_range past the
    // buffer.
    static std::size_t offset(std::uint32_t rva) { return rva - pe_layout::kMainSectionRva; }
    Bytes& bytes_;
};

}  // namespace

// Little-endian: low byte first. at() throws if offset + 1 is out of range.
void putU16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes.at(offset) = static_cast<std::byte>(value);
    bytes.at(offset + 1) = static_cast<std::byte>(value >> 8);
}

// Writing 0x11223344 stores the bytes 44 33 22 11.
void putU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    putU16(bytes, offset, static_cast<std::uint16_t>(value));
    putU16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// Reads four bytes low-first, mirroring putU32.
std::uint32_t getU32(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= std::to_integer<std::uint32_t>(bytes.at(offset + i)) << (8 * i);
    }
    return value;
}

// The main section's raw data starts right after the headers, so RVA 0x1010 maps to file offset
// 0x410. This holds only for RVAs in the main section.
std::size_t PeImage::fileOffset(std::uint32_t rva) const {
    return rva - pe_layout::kMainSectionRva + pe_layout::kHeadersSize;
}

PeImageBuilder& PeImageBuilder::imageBase(std::uint32_t base) {
    imageBase_ = base;
    return *this;
}

PeImageBuilder& PeImageBuilder::dll(bool isDll) {
    dll_ = isDll;
    return *this;
}

PeImageBuilder& PeImageBuilder::entryPoint(std::uint32_t rva) {
    entryPoint_ = rva;
    return *this;
}

// No alignment is added; the RVA is wherever the buffer currently ends.
std::uint32_t PeImageBuilder::addBytes(const Bytes& bytes) {
    const auto at = pe_layout::kMainSectionRva + static_cast<std::uint32_t>(data_.size());
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return at;
}

std::uint32_t PeImageBuilder::addU32(std::uint32_t value) {
    Bytes bytes(4);
    putU32(bytes, 0, value);
    return addBytes(bytes);
}

std::uint32_t PeImageBuilder::addText(const std::string& text) {
    Bytes bytes;
    for (char c : text) bytes.push_back(static_cast<std::byte>(c));
    bytes.push_back(std::byte{0});
    return addBytes(bytes);
}

// The slot holds the preferred-base address at the time of this call, so imageBase() must be set
// before it. The recorded RVA becomes a relocation entry in build().
std::uint32_t PeImageBuilder::addAddressSlot(std::uint32_t target) {
    const std::uint32_t slot = addU32(imageBase_ + target);
    relocations_.push_back(slot);
    return slot;
}

// Duplicate imports are kept as separate entries, each with its own slot.
std::size_t PeImageBuilder::importByName(const std::string& library, const std::string& function) {
    imports_.push_back({library, function, 0});
    return imports_.size() - 1;
}

// An empty function name is what marks an import as by ordinal.
std::size_t PeImageBuilder::importByOrdinal(const std::string& library, std::uint16_t ordinal) {
    imports_.push_back({library, "", ordinal});
    return imports_.size() - 1;
}

// Exports keep call order; their export ordinals are assigned in that order.
void PeImageBuilder::exportAs(const std::string& name, std::uint32_t rva) {
    exports_.push_back({name, rva});
}

// The RVA is not checked against the main section or other sections.
void PeImageBuilder::addSection(std::uint32_t rva, const Bytes& bytes) {
    extraSections_.push_back({rva, bytes});
}

PeImage PeImageBuilder::build() const {
    PeImage image;
    image.importSlots.resize(imports_.size());
    Bytes main = data_;
    SectionWriter out(main);
    // Starts the tables on a 4-byte boundary whatever length the test data had.
    out.align(4);

    // Libraries keep first-seen order. The descriptor array holds 20 bytes per library plus a zero
    // terminator, so two libraries take 60 bytes.
    if (!imports_.empty()) {
        std::vector<std::string> libraries;
        for (const auto& import : imports_) {
            if (std::find(libraries.begin(), libraries.end(), import.library) == libraries.end()) {
                libraries.push_back(import.library);
            }
        }
        image.importDirectory = out.reserve(20 * (libraries.size() + 1));
        for (std::size_t l = 0; l < libraries.size(); ++l) {
            std::vector<std::size_t> members;
            for (std::size_t i = 0; i < imports_.size(); ++i) {
                if (imports_[i].library == libraries[l]) members.push_back(i);
            }
            // One 4-byte entry per import plus a zero terminator. Descriptor offset 0 stays zero,
            // so this single table is pointed to only from offset 16.
            const std::uint32_t table = out.reserve(4 * (members.size() + 1));
            for (std::size_t m = 0; m < members.size(); ++m) {
                const Import& import = imports_[members[m]];
                const auto slot = static_cast<std::uint32_t>(table + 4 * m);
                image.importSlots[members[m]] = slot;
                if (import.function.empty()) {
                    // The high bit flags an ordinal import: ordinal 7 becomes 0x80000007.
                    out.u32(slot, 0x80000000u | import.ordinal);
                } else {
                    // Each hint/name entry is 2-aligned. Its 2-byte hint stays 0, and the name
                    // follows.
                    out.align(2);
                    const std::uint32_t hintAndName = out.reserve(2);
                    out.text(import.function);
                    out.u32(slot, hintAndName);
                }
            }
            // Offset 12 of the descriptor holds the library name's RVA.
            const auto descriptor = static_cast<std::uint32_t>(image.importDirectory + 20 * l);
            out.u32(descriptor + 12, out.text(libraries[l]));
            out.u32(descriptor + 16, table);
        }
        out.align(4);
    }

    if (!exports_.empty()) {
        const auto count = static_cast<std::uint32_t>(exports_.size());
        // The 40-byte directory comes first, then the function, name and ordinal arrays, then the
        // name strings.
        image.exportDirectory = out.reserve(40);
        const std::uint32_t functions = out.reserve(4 * count);
        const std::uint32_t names = out.reserve(4 * count);
        const std::uint32_t ordinals = out.reserve(2 * count);
        for (std::uint32_t i = 0; i < count; ++i) {
            out.u32(functions + 4 * i, exports_[i].rva);
            out.u32(names + 4 * i, out.text(exports_[i].name));
            // Name i maps to array index i, so it resolves to function i.
            out.u16(ordinals + 2 * i, static_cast<std::uint16_t>(i));
        }
        // The fields are: +12 DLL name, +16 ordinal base 1, +20 and +24 counts, +28, +32 and +36
        // the three arrays.
        out.u32(image.exportDirectory + 12, out.text("sample.dll"));
        out.u32(image.exportDirectory + 16, 1);
        out.u32(image.exportDirectory + 20, count);
        out.u32(image.exportDirectory + 24, count);
        out.u32(image.exportDirectory + 28, functions);
        out.u32(image.exportDirectory + 32, names);
        out.u32(image.exportDirectory + 36, ordinals);
        out.align(4);
    }

    std::uint32_t relocationSize = 0;
    if (!relocations_.empty()) {
        // The map groups slots by 4 KiB page in ascending order. Each entry puts type 3 in its top
        // four bits and the page offset in the low 12: slot 0x1234 gives page 0x1000 and entry
        // 0x3234.
        std::map<std::uint32_t, std::vector<std::uint16_t>> pages;
        for (std::uint32_t rva : relocations_) {
            pages[rva & ~0xFFFu].push_back(static_cast<std::uint16_t>(0x3000 | (rva & 0xFFF)));
        }
        image.relocationDirectory = out.rva();
        for (auto& [page, entries] : pages) {
            // Keeps each block a multiple of 4 bytes: three entries become four, so blockSize is 8
            // + 8 = 16.
            if (entries.size() % 2 != 0) entries.push_back(0);  // padding entry, type 0
            const auto blockSize = static_cast<std::uint32_t>(8 + 2 * entries.size());
            const std::uint32_t block = out.reserve(blockSize);
            out.u32(block, page);
            out.u32(block + 4, blockSize);
            for (std::size_t i = 0; i < entries.size(); ++i) {
                out.u16(static_cast<std::uint32_t>(block + 8 + 2 * i), entries[i]);
            }
        }
        relocationSize = out.rva() - image.relocationDirectory;
    }

    // The virtual size excludes the file padding added next.
    const auto mainVirtualSize = static_cast<std::uint32_t>(main.size());
    padTo(main, kFileAlignment);

    Bytes& bytes = image.bytes;
    // Header fields this code does not write stay zero.
    bytes.resize(pe_layout::kHeadersSize);
    putU16(bytes, 0, kDosMagic);
    putU32(bytes, pe_layout::kNewHeaderOffset, pe_layout::kNt);
    putU32(bytes, pe_layout::kNt, kPeSignature);
    putU16(bytes, pe_layout::kNt + 4, 0x14C);  // i386
    putU16(bytes, pe_layout::kNumberOfSections,
           static_cast<std::uint16_t>(1 + extraSections_.size()));
    putU16(bytes, pe_layout::kSizeOfOptionalHeader, kOptionalHeader32Size);
    // 0x0100 marks a 32-bit machine.
    putU16(bytes, pe_layout::kCharacteristics,
           static_cast<std::uint16_t>(kExecutableImage | 0x0100 | (dll_ ? kDllImage : 0)));
    // 0x10B is the PE32 optional header magic.
    putU16(bytes, pe_layout::kOptional, 0x10B);
    putU32(bytes, pe_layout::kAddressOfEntryPoint, entryPoint_);
    putU32(bytes, pe_layout::kImageBase, imageBase_);
    putU32(bytes, pe_layout::kSectionAlignment, kSectionAlignment);
    putU32(bytes, pe_layout::kOptional + 36, kFileAlignment);
    putU32(bytes, pe_layout::kSizeOfHeaders, pe_layout::kHeadersSize);
    putU16(bytes, pe_layout::kOptional + 68, 3);  // subsystem: console
    // NumberOfRvaAndSizes is 16.
    putU32(bytes, pe_layout::kOptional + 92, 16);
    putU32(bytes, pe_layout::directory(DataDirectory::exports), image.exportDirectory);
    // A directory RVA of 0 means absent; a present table always has an RVA of at least 0x1000.
    putU32(bytes, pe_layout::directory(DataDirectory::exports) + 4, image.exportDirectory ? 40 : 0);
    putU32(bytes, pe_layout::directory(DataDirectory::imports), image.importDirectory);
    putU32(bytes, pe_layout::directory(DataDirectory::imports) + 4, image.importDirectory ? 20 : 0);
    putU32(bytes, pe_layout::directory(DataDirectory::baseRelocations), image.relocationDirectory);
    putU32(bytes, pe_layout::directory(DataDirectory::baseRelocations) + 4, relocationSize);

    // A main virtual size of 0x234 gives alignTo(0x1234) = 0x2000.
    std::uint32_t imageSize =
        alignTo(pe_layout::kMainSectionRva + mainVirtualSize, kSectionAlignment);
    // Each section's raw data is appended at the current end, so file order follows index order.
    // imageSize grows to cover the larger of the virtual and raw sizes.
    auto addSectionHeader = [&](std::size_t index, std::uint32_t rva, std::uint32_t virtualSize,
                                const Bytes& raw) {
        const auto rawPointer = static_cast<std::uint32_t>(bytes.size());
        putU32(bytes, pe_layout::sectionVirtualSize(index), virtualSize);
        putU32(bytes, pe_layout::sectionVirtualAddress(index), rva);
        putU32(bytes, pe_layout::sectionRawSize(index), static_cast<std::uint32_t>(raw.size()));
        putU32(bytes, pe_layout::sectionRawPointer(index), rawPointer);
        // 0xE0000060 marks the section as code and initialised data, readable, writable and
        // executable.
        putU32(bytes, pe_layout::sectionRawPointer(index) + 16, 0xE0000060);  // code, rwx
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        imageSize =
            std::max(imageSize,
                     alignTo(std::uint64_t{rva} + std::max<std::uint64_t>(virtualSize, raw.size()),
                             kSectionAlignment));
    };
    addSectionHeader(0, pe_layout::kMainSectionRva, mainVirtualSize, main);
    for (std::size_t i = 0; i < extraSections_.size(); ++i) {
        // Only the raw copy is padded; the virtual size stays the caller's length.
        Bytes raw = extraSections_[i].bytes;
        padTo(raw, kFileAlignment);
        addSectionHeader(i + 1, extraSections_[i].rva,
                         static_cast<std::uint32_t>(extraSections_[i].bytes.size()), raw);
    }
    // Written last because extra sections may have enlarged imageSize.
    putU32(bytes, pe_layout::kOptional + 56, imageSize);
    image.imageSize = imageSize;
    return image;
}

}  // namespace orvanix::test
