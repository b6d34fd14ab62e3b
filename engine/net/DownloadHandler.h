#pragma once
// Where a response body goes: memory (DownloadHandlerBuffer) or a file (DownloadHandlerFile).
// The network thread feeds a handler while its request runs; read it only once the request is done.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;
    DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;

    // The body kept in memory. A file handler keeps only the body of an HTTP error answer here.
    const std::vector<uint8_t>& Data() const { return data_; }
    std::string Text() const { return std::string(data_.begin(), data_.end()); }
    // Why storing the body failed; empty when it did not.
    const std::string& Error() const { return error_; }

    // The most a body kept in memory may grow to; a longer answer fails as a DataProcessingError.
    static constexpr size_t kDefaultMaxBytesInMemory = 32u << 20;

protected:
    // Adds to data_ unless it would pass maxBytes (false with error_ set).
    bool KeepInMemory(const uint8_t* bytes, size_t count, size_t maxBytes);

    std::vector<uint8_t> data_;
    std::string error_;

private:
    friend class WebRequestWorker;
    // Network thread. Begin comes before the first byte of the final answer's body (status 0 for
    // file addresses; ranged: the request asked for a byte range). False stops the transfer.
    virtual bool Begin(long status, bool ranged) = 0;
    virtual bool Receive(const uint8_t* bytes, size_t count) = 0;
    // keep: the transfer succeeded with a non-error status. False: storing failed.
    virtual bool Complete(bool keep) = 0;
};

class DownloadHandlerBuffer : public DownloadHandler {
public:
    explicit DownloadHandlerBuffer(size_t maxBytes = kDefaultMaxBytesInMemory) : maxBytes_(maxBytes) {}
    size_t MaxBytes() const { return maxBytes_; }

private:
    size_t maxBytes_;
    bool Begin(long status, bool ranged) override;
    bool Receive(const uint8_t* bytes, size_t count) override;
    bool Complete(bool keep) override { return true; }
};

// Writes the body to a path, however long it is (an error answer's body, kept in memory, is capped). Without
// append the file is replaced only when the download succeeds (a failed one leaves the old file as it was).
// With append a resume is written straight into the file: a 206 answer is added to its end, a 200 answer (the
// server sent everything again) starts it over, and what arrived before a failure stays for the next resume.
// Error answers never touch the file.
class DownloadHandlerFile : public DownloadHandler {
public:
    explicit DownloadHandlerFile(std::string path, bool append = false);
    ~DownloadHandlerFile() override;

    const std::string& Path() const { return path_; }
    bool Append() const { return append_; }

private:
    bool Begin(long status, bool ranged) override;
    bool Receive(const uint8_t* bytes, size_t count) override;
    bool Complete(bool keep) override;
    void Close();
    bool Fail(const std::string& what);

    std::string path_;
    bool append_;
    std::string writingPath_;  // the path itself, or a temporary one beside it
    std::FILE* file_ = nullptr;
    bool toMemory_ = false;
};

}  // namespace engine
