/*
 * Computes CRC-32 with zlib and MD5 with OpenSSL over bytes, text or whole files. Text is first
 * turned into bytes by its encoding, and the file variants read everything into memory and log a
 * failed read. The asynchronous variants create a scene object whose component hashes on a worker
 * thread. Its Update polls a flag, hands over the digest on the main thread and then destroys the
 * object.
 */
#include "base/CryptUtils.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <array>
#include <memory>

#include "base/ByteFile.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string Base64OfCrc(int32_t crc) {
    auto value = static_cast<uint32_t>(crc);
    // The shifts fix the byte order as little-endian on any machine. A crc of 1 becomes 01 00 00
    // 00 and encodes to "AQAAAA==".
    std::array<unsigned char, 4> le{static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 24)};
    // Four bytes encode to eight characters, and EVP_EncodeBlock adds a terminating zero, hence
    // nine; the string takes only the first eight.
    std::array<unsigned char, 9> out{};
    EVP_EncodeBlock(out.data(), le.data(), static_cast<int>(le.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), 8);
}

}  // namespace

int32_t CryptUtils::CRC32(std::span<const uint8_t> bytes) {
    uLong crc = crc32_z(0L, Z_NULL, 0);
    // Empty input keeps zlib's start value 0, and a possibly null data pointer is not passed on.
    if (!bytes.empty()) crc = crc32_z(crc, bytes.data(), bytes.size());
    // Keeps the 32 bits and reads them as signed, so a checksum from 0x80000000 up turns negative:
    // "123456789" gives 0xCBF43926, returned as -873187034.
    return static_cast<int32_t>(static_cast<uint32_t>(crc));
}

int32_t CryptUtils::CRC32(std::string_view text) {
    return CRC32(text, TextCodec::Default);
}

int32_t CryptUtils::CRC32(std::string_view text, TextEncoding encoding) {
    // UTF-8 text is hashed in place, with no converted copy.
    if (encoding == TextEncoding::UTF8) return CRC32(BytesOf(text));
    return CRC32(TextCodec::GetBytes(text, encoding));
}

std::optional<int32_t> CryptUtils::CRC32FromFile(const std::string& filePath) {
    std::string error;
    auto bytes = ByteFile::Read(filePath, error);
    if (!bytes) {
        engine::Debug::LogError("CryptUtils.CRC32FromFile: " + error);
        return std::nullopt;
    }
    return CRC32(*bytes);
}

std::string CryptUtils::CRC32Base64(std::span<const uint8_t> bytes) {
    return Base64OfCrc(CRC32(bytes));
}
std::string CryptUtils::CRC32Base64(std::string_view text) {
    return Base64OfCrc(CRC32(text));
}
std::string CryptUtils::CRC32Base64(std::string_view text, TextEncoding encoding) {
    return Base64OfCrc(CRC32(text, encoding));
}

std::string CryptUtils::CRC32Base64FromFile(const std::string& filePath) {
    auto crc = CRC32FromFile(filePath);
    // An empty string means the file could not be read; a real result has eight characters.
    return crc ? Base64OfCrc(*crc) : std::string();
}

std::string CryptUtils::Md5(std::span<const uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    // A failure returns an empty string, which differs from the digest of empty input, still 32
    // hex digits long.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 || size != 16) {
        engine::Debug::LogError("CryptUtils.Md5: the digest could not be computed");
        return {};
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(32);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, so the byte 0xD4 becomes "D4".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

std::string CryptUtils::Md5(std::string_view text) {
    return Md5(text, TextCodec::Default);
}

std::string CryptUtils::Md5(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::UTF8) return Md5(BytesOf(text));
    return Md5(TextCodec::GetBytes(text, encoding));
}

std::string CryptUtils::Md5FromFile(const std::string& filePath) {
    std::string error;
    auto bytes = ByteFile::Read(filePath, error);
    if (!bytes) {
        engine::Debug::LogError("CryptUtils.Md5FromFile: " + error);
        return {};
    }
    return Md5(*bytes);
}

void CryptUtils::Md5Asyn(std::vector<uint8_t> bytes, OnFinished onfinished) {
    MD5Thread::Create(std::move(bytes), std::move(onfinished));
}

bool CryptUtils::Md5FromFileAsyn(const std::string& filePath, OnFinished onfinished) {
    std::string error;
    // The read blocks the caller; only the hashing moves to the worker. When it fails, false is
    // returned and the callback is never called.
    auto bytes = ByteFile::Read(filePath, error);
    if (!bytes) {
        engine::Debug::LogError("CryptUtils.Md5FromFileAsyn: " + error);
        return false;
    }
    Md5Asyn(std::move(*bytes), std::move(onfinished));
    return true;
}

CryptUtils::MD5Thread* CryptUtils::MD5Thread::Create(std::vector<uint8_t> bytes, OnFinished onfinished) {
    engine::GameObject* go = engine::GameObject::New(kObjectName);
    auto* poller = go->AddComponent<MD5Thread>();
    // Both members must be set before Start, because the worker reads bytes without a lock;
    // nothing may change them while it runs.
    poller->onFinished = std::move(onfinished);
    poller->bytes = std::move(bytes);
    return poller;
}

CryptUtils::MD5Thread::~MD5Thread() {
    // Destroyed before delivering (a scene change): the worker only touches this object, so wait for it.
    if (thread.joinable()) thread.join();
}

void CryptUtils::MD5Thread::Start() {
    try {
        thread = std::thread([this] {
            digest_ = Md5(bytes);
            // Set last: the release store pairs with the acquire load in Update, so whoever sees
            // the flag also sees the finished digest_.
            done_.store(true, std::memory_order_release);
        });
    } catch (const std::system_error& e) {
        // No thread to be had: work it out here rather than never answering.
        engine::Debug::LogWarning(std::string("CryptUtils.MD5Thread: no worker thread (") + e.what() +
                                  "); computing on the main thread");
        // The flag is set here too, so the callback still comes from Update, just as with a
        // worker.
        digest_ = Md5(bytes);
        done_.store(true, std::memory_order_release);
    }
}

void CryptUtils::MD5Thread::Update() {
    if (!done_.load(std::memory_order_acquire)) return;
    // The worker has nothing left to do after setting the flag, so this wait is short. After the
    // fallback in Start there is no thread to join.
    if (thread.joinable()) thread.join();
    OnFinished callback = std::move(onFinished);
    onFinished = nullptr;
    std::string digest = std::move(digest_);
    if (callback) engine::World::SafeCall(this, "MD5Thread.onFinished", [&] { callback(digest); });
    // Ends the polling, so the callback is given once. The thread is already joined, and no member
    // may be used after this.
    engine::Object::DestroyImmediate(gameObject());
}
