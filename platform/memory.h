#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>

namespace platform {

// Every large array of the program comes from here, so that a size read from
// a bad file, or a machine short of memory, ends in a refusal the program can
// report instead of a crash.
namespace memory {

// The most bytes that may be live at once; tests lower it to reach the
// refusal path. By default: what is live plus what can be had now (the
// machine's available memory and the address-space and data limits of the
// process), less a reserve for the small allocations.
void SetLimit(std::optional<std::size_t> bytes);
std::size_t Limit();
std::size_t LiveBytes();

// Whether a block of `bytes` would be handed out now.
bool CanAllocate(std::size_t bytes);

// Zero-filled bytes, or nullptr when the size overflows, exceeds the limit or
// cannot be had.
void* Allocate(std::size_t count, std::size_t elementSize);
void Release(void* block, std::size_t bytes);

}  // namespace memory

// A zero-filled array from the allocation helper; moves, never copies.
template <class T>
class Block {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Block() = default;
    Block(Block&& other) noexcept : data_(other.data_), size_(other.size_) {
        other.data_ = nullptr;
        other.size_ = 0;
    }
    Block& operator=(Block&& other) noexcept {
        if (this != &other) {
            Reset();
            data_ = other.data_;
            size_ = other.size_;
            other.data_ = nullptr;
            other.size_ = 0;
        }
        return *this;
    }
    ~Block() { Reset(); }

    static std::optional<Block> Allocate(std::size_t count) {
        void* data = memory::Allocate(count, sizeof(T));
        if (data == nullptr) return std::nullopt;
        Block block;
        block.data_ = static_cast<T*>(data);
        block.size_ = count;
        return block;
    }

    void Reset() {
        if (data_ != nullptr) memory::Release(data_, size_ * sizeof(T));
        data_ = nullptr;
        size_ = 0;
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    std::span<T> Span() { return {data_, size_}; }
    std::span<const T> Span() const { return {data_, size_}; }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace platform
