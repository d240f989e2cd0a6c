<CsoundSynthesizer>
; Gentle de-clicker. A click is a jump between neighbouring samples far larger
; than the signal's recent jumps: each channel's sample-to-sample differences
; are allowed at most four times their recent level, and whatever goes beyond
; is taken out again, smeared over about half a millisecond, so spikes shrink
; and hard steps become short ramps. Steady sound, bright cymbals included,
; passes untouched once its level has built up over a few milliseconds.
; Samples arrive on the 16-bit integer scale (full scale 32767): 0dbfs = 1 keeps
; them unscaled. No delay is added, and the performance lasts until the host
; stops feeding audio.
<CsOptions>
</CsOptions>
<CsInstruments>
sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1

giRatio = 4     ; allowed jump over the recent level of the jumps
giFloor = 30    ; always allowed, on the 16-bit scale (about -61 dB)
giSmear = exp(-1 / (0.0005 * sr))  ; decay of the correction per sample

opcode Declick, a, a
  ain xin
  adiff  = ain - delay1(ain)
  alevel follow2 adiff, 0.02, 0.1
  alimit = alevel * giRatio + giFloor
  abig   max abs(adiff), alimit
  aexcess = adiff - adiff * (alimit / abig)
  ; the running sum of the excess, leaking away, is what the clicks added
  aclick filter2 aexcess, 1, 1, 1, -giSmear
  xout ain - aclick
endop

instr 1
  aL, aR ins
  aL Declick aL
  aR Declick aR
  outs aL, aR
endin
</CsInstruments>
<CsScore>
i 1 0 z
</CsScore>
</CsoundSynthesizer>
