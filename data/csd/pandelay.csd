<CsoundSynthesizer>
; Panning delay: the sum of both channels is echoed twice, once after
; pandelay_dch1 seconds, leaning left, and once after pandelay_dch2 seconds,
; leaning right; each echo repeats, fading by a third each time. The dry signal
; passes unchanged.
;   pandelay_dch1, pandelay_dch2   echo delays in seconds, up to 2
; Samples arrive on the 16-bit integer scale (full scale 32767): 0dbfs = 1 keeps
; them unscaled. The performance lasts until the host stops feeding audio.
<CsOptions>
</CsOptions>
<CsInstruments>
sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1

chn_k "pandelay_dch1", 1
chn_k "pandelay_dch2", 1

giEcho     = 0.45  ; level of the first echo
giFeedback = 0.35  ; level of each repeat relative to the one before
giLean     = 0.8   ; share of an echo on its own side

instr 1
  kd1 chnget "pandelay_dch1"
  kd2 chnget "pandelay_dch2"
  kd1 limit kd1, 0.001, 2
  kd2 limit kd2, 0.001, 2
  aL, aR ins
  amono = (aL + aR) * 0.5
  abuf1  delayr 2.1
  aecho1 deltapi kd1
         delayw amono + aecho1 * giFeedback
  abuf2  delayr 2.1
  aecho2 deltapi kd2
         delayw amono + aecho2 * giFeedback
  outs aL + giEcho * (aecho1 * giLean + aecho2 * (1 - giLean)), aR + giEcho * (aecho2 * giLean + aecho1 * (1 - giLean))
endin
</CsInstruments>
<CsScore>
i 1 0 z
</CsScore>
</CsoundSynthesizer>
