#include "base/SimpleJsonReader.h"

#include "base/ByteFile.h"
#include "base/TextCodec.h"
#include "engine/core/Debug.h"

std::optional<std::string> SimpleJsonReader::ReadText(const std::string& fileName) {
    if (fileName.empty() || !ByteFile::Exists(fileName)) return std::nullopt;
    std::string error;
    auto bytes = ByteFile::Read(fileName, error);
    if (!bytes) {
        engine::Debug::LogError("SimpleJsonReader: " + error);
        return std::nullopt;
    }
    return TextCodec::GetStringDetectingBom(*bytes);
}
