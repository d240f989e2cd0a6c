#pragma once
// Flanger: a recursive comb whose delay an LFO moves sample by sample,
// averaging the old and new delayed samples where the delay steps.
#include "Curves.h"
#include "SliceTransformer.h"

#include <cstddef>
#include <set>
#include <vector>

class SliceDelayVariableTransformer : public SliceTransformer<double> {
public:
    // Largest delay in samples, M.
    unsigned maxDelay = 1;
    // Extra runs of the comb after the first.
    int feedback = 0;
    int channels = 2;
    int lfoType = 0;
    double gain = 0.0;
    // How far the LFO swings the delay below M, 0 to 1.
    double depth = 0.0;
    // LFO cycles per channel length.
    double lfoPeriods = 1.0;
    // Set by the creator from lfoType (lfoFor).
    LfoFunction lfo = lfoSineSquared;
    // Working storage of the channel being processed: the delay of every
    // sample, and the marks around each change of delay (k for the last
    // sample before a change, -i for the first one after it).
    std::vector<unsigned> delays;
    std::set<int> changeMarks;

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    // A channel too short for its delays to stay inside it is left unchanged.
    void transformChannel(std::vector<double>& x);

    // lfoTriangle for 1, lfoSineSquared for anything else.
    static LfoFunction lfoFor(int lfoType);

private:
    // What a channel's length settles before the comb runs: the delays, the
    // change marks as flags over the values -n .. n (flag v + n for v), each
    // sample's case, and whether the comb may run at all.
    enum : unsigned char { KEEP, PLAIN, AFTER_CHANGE, BEFORE_CHANGE };
    struct Plan {
        std::vector<unsigned> delays;
        std::vector<unsigned char> marks;
        std::vector<unsigned char> kind;
        bool combs = false;
    };
    void plan(std::size_t length, Plan& p) const;
    void comb(std::vector<double>& x, const Plan& p) const;
    // Makes a plan's storage the members' content.
    void keep(Plan& p);
};
