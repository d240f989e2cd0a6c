#pragma once
// Fades each channel in from silence and out to silence over a short ramp at
// both ends, so a slice or a whole loop starts and stops without a click.
#include "SliceTransformer.h"

#include <vector>

class SliceGateTransformer : public SliceTransformer<double> {
public:
    // Total samples over all channels the gate is meant to span. The fades
    // are laid at each channel's own ends, which is count divided by the
    // number of channels passed whenever the lengths still agree with it.
    unsigned count = 0;
    // Length in samples of the fade-in at the start and the fade-out at the end.
    unsigned ramp = 64;
    int channels = 2;

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    // A channel shorter than the ramp is left unchanged.
    void transformChannel(std::vector<double>& x) const;

    // The closing step of many effects: runs a gate of this ramp over the
    // channels as they now stand, its count their total length.
    static void closeChannels(std::vector<double>* left, std::vector<double>* right, int channels,
                              unsigned ramp = 64);
    // What closeChannels does to each channel.
    static void closeChannel(std::vector<double>& x, unsigned ramp = 64);
};
