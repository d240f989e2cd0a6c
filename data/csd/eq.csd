<CsoundSynthesizer>
; Three-band equaliser. The signal is split at two crossovers into low, mid and
; high bands (fourth-order Linkwitz-Riley, so the bands sum back flat) and each
; band is scaled by 1 + its gain: a gain of -1 removes the band, 0 leaves it as
; it is, 1 doubles it.
;   eq_lowgain, eq_midgain, eq_highgain   band gains, -1 to 1
;   eq_cutofflow, eq_cutoffhigh           crossovers in Hz (low/mid, mid/high)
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

chn_k "eq_lowgain", 1
chn_k "eq_midgain", 1
chn_k "eq_highgain", 1
chn_k "eq_cutofflow", 1
chn_k "eq_cutoffhigh", 1

opcode LR4Low, a, ak
  ain, kfc xin
  aout butterlp ain, kfc
  aout butterlp aout, kfc
  xout aout
endop

opcode LR4High, a, ak
  ain, kfc xin
  aout butterhp ain, kfc
  aout butterhp aout, kfc
  xout aout
endop

opcode ThreeBand, a, akkkkk
  ain, kflo, kfhi, kglo, kgmid, kghi xin
  alow   LR4Low  ain, kflo
  arest  LR4High ain, kflo
  amid   LR4Low  arest, kfhi
  ahigh  LR4High arest, kfhi
  ; the low band gets the upper crossover's phase too, so all three line up
  alowa  LR4Low  alow, kfhi
  alowb  LR4High alow, kfhi
  xout (alowa + alowb) * (1 + kglo) + amid * (1 + kgmid) + ahigh * (1 + kghi)
endop

instr 1
  kglo  chnget "eq_lowgain"
  kgmid chnget "eq_midgain"
  kghi  chnget "eq_highgain"
  kflo  chnget "eq_cutofflow"
  kfhi  chnget "eq_cutoffhigh"
  kglo  limit kglo, -1, 1
  kgmid limit kgmid, -1, 1
  kghi  limit kghi, -1, 1
  kflo  limit kflo, 20, sr * 0.45
  kfhi  limit kfhi, kflo, sr * 0.45
  aL, aR ins
  aL ThreeBand aL, kflo, kfhi, kglo, kgmid, kghi
  aR ThreeBand aR, kflo, kfhi, kglo, kgmid, kghi
  outs aL, aR
endin
</CsInstruments>
<CsScore>
i 1 0 z
</CsScore>
</CsoundSynthesizer>
