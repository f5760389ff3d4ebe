#pragma once

#include <string>

#include "base/file_locations.h"

namespace orvanix::test {

// For the life of the object, the program's files live in `folder`, laid out as
// beside a program in a writable folder.
class ScopedFileLocations {
public:
    explicit ScopedFileLocations(const std::string& folder) {
        LocationInputs inputs;
        inputs.programFolder = folder;
        inputs.programFolderWritable = true;
        setFileLocations(decideFileLocations(inputs));
    }
    ~ScopedFileLocations() { resetFileLocations(); }
    ScopedFileLocations(const ScopedFileLocations&) = delete;
    ScopedFileLocations& operator=(const ScopedFileLocations&) = delete;
};

}  // namespace orvanix::test
