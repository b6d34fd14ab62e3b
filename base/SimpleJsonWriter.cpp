#include "base/SimpleJsonWriter.h"

#include "base/ByteFile.h"
#include "engine/core/Debug.h"

bool SimpleJsonWriter::WriteText(const std::string& fileName, const std::string& text) {
    std::string error;
    if (fileName.empty()) error = "no file name";
    if (error.empty() &&
        ByteFile::Write(fileName, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error))
        return true;
    LogFailure(error);
    return false;
}

void SimpleJsonWriter::LogFailure(const std::string& message) {
    engine::Debug::LogError("SimpleJsonWriter: " + message);
}
