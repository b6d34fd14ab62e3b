#pragma once
// Checksums and digests: CRC-32 (as a number or Base64) and MD5 (upper-case hexadecimal), blocking or with
// the MD5 worked out on a thread of its own and handed back on the main thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/TextCodec.h"
#include "engine/core/MonoBehaviour.h"

class CryptUtils {
public:
    using OnFinished = std::function<void(const std::string& md5)>;

    // The CRC-32 of zip and zlib; its 32 bits carried in a signed integer. No bytes give 0.
    static int32_t CRC32(std::span<const uint8_t> bytes);
    static int32_t CRC32(std::string_view text);
    static int32_t CRC32(std::string_view text, TextEncoding encoding);
    // Nullopt (logged) when the file cannot be read.
    static std::optional<int32_t> CRC32FromFile(const std::string& filePath);

    // The checksum's four bytes, least significant first, in Base64 ("wkEkNQ==" for abc).
    static std::string CRC32Base64(std::span<const uint8_t> bytes);
    static std::string CRC32Base64(std::string_view text);
    static std::string CRC32Base64(std::string_view text, TextEncoding encoding);
    // "" (logged) when the file cannot be read.
    static std::string CRC32Base64FromFile(const std::string& filePath);

    // 32 upper-case hexadecimal characters.
    static std::string Md5(std::span<const uint8_t> bytes);
    static std::string Md5(std::string_view text);
    static std::string Md5(std::string_view text, TextEncoding encoding);
    // "" (logged) when the file cannot be read.
    static std::string Md5FromFile(const std::string& filePath);

    // Main thread only. The digest reaches `onfinished` (may be empty) on a later frame, on the main thread.
    static void Md5Asyn(std::vector<uint8_t> bytes, OnFinished onfinished);
    // Reads the file here first; false (logged, no worker made) when it cannot be read.
    static bool Md5FromFileAsyn(const std::string& filePath, OnFinished onfinished);

    // The poller of one asynchronous digest, on a scene object "__MD5Thread__" of its own. It starts the
    // worker in Start, checks it each frame and, once it has ended, calls back and destroys its object.
    class MD5Thread : public engine::MonoBehaviour {
    public:
        static constexpr const char* kObjectName = "__MD5Thread__";

        static MD5Thread* Create(std::vector<uint8_t> bytes, OnFinished onfinished);
        ~MD5Thread() override;

        void Start() override;
        void Update() override;
        bool IsRunning() const { return thread.joinable() && !done_.load(std::memory_order_acquire); }

        std::thread thread;
        OnFinished onFinished;
        // Read by the worker while it runs: leave it alone until the digest is delivered.
        std::vector<uint8_t> bytes;

    private:
        std::atomic<bool> done_{false};
        std::string digest_;  // written by the worker before done_, read after it
    };
};
