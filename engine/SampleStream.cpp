/*
 * Passes samples from a writing thread to a reading one through a fixed buffer, with one lock and
 * one condition variable guarding the fill count and the end mark. A stream takes its buffer from
 * a process-wide stock when built and returns it when destroyed. The writer must finish with
 * complete or fillInterleaved, or a reader asking for more than was written waits forever.
 */
#include "SampleStream.h"

#include <algorithm>
#include <list>
#include <utility>

namespace {

// Idle buffers kept for the next streams: at most this many samples in all
// (64 MB), enough for the chains of loops up to about a minute and a half.
constexpr size_t kMaxIdleSamples = size_t(8) << 20;

struct Stock {
    std::mutex lock;
    std::list<std::vector<double>> idle;
    size_t samples = 0;
};

// Never destroyed: a stream may end while the program exits.
Stock& stock()
{
    static Stock* s = new Stock;
    return *s;
}

// First fit from the most recently returned. The buffer keeps its size and old samples, so nothing
// is zeroed again; an empty result makes the constructor allocate.
std::vector<double> takeBuffer(size_t capacity)
{
    Stock& s = stock();
    std::lock_guard<std::mutex> guard(s.lock);
    for (auto it = s.idle.begin(); it != s.idle.end(); ++it) {
        if (it->size() >= capacity) {
            std::vector<double> buffer = std::move(*it);
            s.samples -= buffer.size();
            s.idle.erase(it);
            return buffer;
        }
    }
    return std::vector<double>();
}

void giveBuffer(std::vector<double> buffer)
{
    Stock& s = stock();
    std::lock_guard<std::mutex> guard(s.lock);
    // Storing a buffer over the limit would push out all the others and then itself.
    if (buffer.size() > kMaxIdleSamples)
        return;
    s.samples += buffer.size();
    s.idle.push_front(std::move(buffer));
    while (s.samples > kMaxIdleSamples) {
        s.samples -= s.idle.back().size();
        s.idle.pop_back();
    }
}

} // namespace

SampleStream::SampleStream(size_t capacity) : data_(takeBuffer(capacity)), capacity_(capacity)
{
    if (data_.size() < capacity_)
        data_.resize(capacity_);
}

SampleStream::~SampleStream()
{
    giveBuffer(std::move(data_));
}

void SampleStream::append(const double* samples, size_t count)
{
    std::lock_guard<std::mutex> guard(lock_);
    // Samples past the capacity are dropped: with 8 of 10 filled, an append of 5 stores 2.
    count = std::min(count, capacity_ - size_);
    std::copy(samples, samples + count, data_.begin() + static_cast<long>(size_));
    size_ += count;
    grown_.notify_all();
}

void SampleStream::complete()
{
    std::lock_guard<std::mutex> guard(lock_);
    complete_ = true;
    grown_.notify_all();
}

void SampleStream::fillInterleaved(const std::vector<double>& left, const std::vector<double>& right)
{
    std::lock_guard<std::mutex> guard(lock_);
    const size_t frames = std::min({left.size(), right.size(), capacity_ / 2});
    for (size_t i = 0; i < frames; ++i) {
        data_[2 * i] = left[i];
        data_[2 * i + 1] = right[i];
    }
    size_ = 2 * frames;
    complete_ = true;
    grown_.notify_all();
}

size_t SampleStream::upTo(size_t want)
{
    std::unique_lock<std::mutex> guard(lock_);
    // Completion also ends the wait, so a stream completed at 300 samples answers a request for
    // 512 with 300.
    grown_.wait(guard, [&] { return complete_ || size_ >= want; });
    return std::min(want, size_);
}
