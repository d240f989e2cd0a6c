#pragma once
// Interleaved samples that one thread writes while another reads them as
// they arrive: how the Csound finishing effects hand audio down a chain,
// buffer by buffer. The capacity is fixed up front, so the samples never
// move while a reader looks at them. Storage comes from a stock of idle
// buffers and goes back to it, so a render does not fault in megabytes of
// fresh pages for every stream.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

class SampleStream {
public:
    explicit SampleStream(size_t capacity);
    ~SampleStream();
    SampleStream(const SampleStream&) = delete;
    SampleStream& operator=(const SampleStream&) = delete;

    // Writer: adds samples (at most the capacity in all), then completes.
    void append(const double* samples, size_t count);
    void complete();
    // Writer, before any reader: the two channels interleaved, as the whole
    // content of a stream that is then complete.
    void fillInterleaved(const std::vector<double>& left, const std::vector<double>& right);

    // Reader: waits until want samples are there or the stream is complete,
    // and returns how many of the first `want` there are.
    size_t upTo(size_t want);
    // The samples written so far; read only those upTo has reported.
    const double* data() const { return data_.data(); }
    size_t capacity() const { return capacity_; }

private:
    std::vector<double> data_;
    size_t capacity_;
    std::mutex lock_;
    std::condition_variable grown_;
    size_t size_ = 0;
    bool complete_ = false;
};
