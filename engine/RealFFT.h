#pragma once
// A real-valued FFT of power-of-two length over FFTW3, with the spectrum
// layout the spectral effects index into: f[0..N/2] hold the real parts of
// bins 0..N/2 and f[N/2 + i] the imaginary part of bin i (0 < i < N/2).
// The forward transform is the unnormalised DFT; inverse(forward(x)) gives
// N times x, and rescale divides by N.
//
// Plans are made once per length, under a lock, and shared; each object
// owns its own aligned work buffers, so objects on different threads (the
// render worker, the GUI's previews) transform at the same time safely.
// One object must not be used by two threads at once.
#include <cstddef>

class RealFFT {
public:
    // length must be a power of two of at least 2; throws
    // std::invalid_argument otherwise.
    explicit RealFFT(int length);
    ~RealFFT();
    RealFFT(const RealFFT&) = delete;
    RealFFT& operator=(const RealFFT&) = delete;

    int length() const { return n_; }

    // f receives the spectrum of the N samples x. f and x may be the same array.
    void forward(double* f, const double* x);
    // x receives N times the signal whose spectrum is f; f is left as it was.
    // f and x may be the same array.
    void inverse(const double* f, double* x);
    // Divides the N samples of x by N.
    void rescale(double* x) const;

    // The object's own aligned buffers, for effects that work in FFTW's
    // layout and so skip the copies forward and inverse make: signal() holds
    // N samples, bins() the N/2 + 1 complex bins as interleaved real and
    // imaginary parts. forwardBuffers transforms signal() into bins();
    // inverseBuffers transforms bins() into N times the signal in signal(),
    // spoiling bins(). Both compute exactly what forward and inverse compute.
    double* signal() { return in_; }
    double* bins() { return out_; }
    void forwardBuffers();
    void inverseBuffers();

    static bool isValidLength(int length);
    // The length a whole channel of n samples is padded to: the power of two
    // above n, so a power-of-two n doubles. 0 when n is 0 or too long to pad.
    static int paddedLength(std::size_t n);

private:
    int n_;
    double* in_;
    double* out_;
    void* forwardPlan_;
    void* inversePlan_;
};

// A RealFFT borrowed from a process-wide stock of idle ones, given back when
// the lease ends: a transform of a whole loop then reuses buffers that are
// already mapped instead of faulting in megabytes of fresh pages each time.
// Its buffers hold whatever the last user left.
class PooledFFT {
public:
    explicit PooledFFT(int length);
    ~PooledFFT();
    PooledFFT(const PooledFFT&) = delete;
    PooledFFT& operator=(const PooledFFT&) = delete;

    RealFFT& operator*() { return *fft_; }
    RealFFT* operator->() { return fft_; }

    // Frees idle transforms, least recently used first, until those left
    // hold at most `bytes`; a render calls it when it ends.
    static void trimIdle(size_t bytes);

private:
    RealFFT* fft_;
};
