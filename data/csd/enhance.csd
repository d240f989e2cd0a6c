<CsoundSynthesizer>
; Stereo enhancer: widens the stereo image by raising the side signal (left
; minus right) above 200 Hz, so the bass stays centred, and adds a slight
; presence lift above 6 kHz to the centre. A signal with identical channels
; gains only the presence lift.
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

giWidth    = 1.6   ; side gain above giBassSplit
giBassSplit = 200  ; Hz
giPresence = 1.2   ; high-shelf gain of the centre above 6 kHz (about +1.6 dB)

instr 1
  aL, aR ins
  amid  = (aL + aR) * 0.5
  aside = (aL - aR) * 0.5
  asidelow tone aside, giBassSplit
  aside = asidelow + (aside - asidelow) * giWidth
  amid  pareq amid, 6000, giPresence, 0.707, 2
  outs amid + aside, amid - aside
endin
</CsInstruments>
<CsScore>
i 1 0 z
</CsScore>
</CsoundSynthesizer>
