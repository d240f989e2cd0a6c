<CsoundSynthesizer>
; Stereo reverb (Freeverb: eight comb and four all-pass filters per channel).
;   reverb_roomsize   0 to 1, small room to long hall
;   reverb_damp       0 to 1, how fast the high frequencies die away in the tail
;   reverb_dry        0 to 1, share of the dry signal; the reverb gets the rest
; Samples arrive on the 16-bit integer scale (full scale 32767): 0dbfs = 1 keeps
; them unscaled. The dry signal is not delayed, and the performance lasts until
; the host stops feeding audio.
<CsOptions>
</CsOptions>
<CsInstruments>
sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1

chn_k "reverb_dry", 1
chn_k "reverb_roomsize", 1
chn_k "reverb_damp", 1

; brings the reverb's output to about the loudness of its input
giWetGain = 3

instr 1
  kdry  chnget "reverb_dry"
  kroom chnget "reverb_roomsize"
  kdamp chnget "reverb_damp"
  kdry  limit kdry, 0, 1
  kroom limit kroom, 0, 1
  kdamp limit kdamp, 0, 1
  aL, aR ins
  awL, awR freeverb aL, aR, kroom, kdamp
  kwet = (1 - kdry) * giWetGain
  outs aL * kdry + awL * kwet, aR * kdry + awR * kwet
endin
</CsInstruments>
<CsScore>
i 1 0 z
</CsScore>
</CsoundSynthesizer>
