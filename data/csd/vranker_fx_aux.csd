<CsoundSynthesizer>
; vranker's aux effect: your own Csound orchestra, run by "master aux".
;
; This copy lives in your application-data folder and is never overwritten, so
; edit it freely. vranker runs it with the options "-d -g" and nothing else:
; everything else it needs is set here. For vranker to use it, it must:
;   - read two input channels and write two output channels (nchnls = 2 and no
;     nchnls_i other than 2); otherwise the audio passes through unchanged and
;     the reason is printed on standard output;
;   - keep 0dbfs = 1: samples then arrive and leave on the 16-bit integer scale,
;     -32767 to 32767 (divide by 32767 where an opcode wants -1 to 1);
;   - add no delay of its own, or the effect will lag behind the loop;
;   - keep its instrument playing ("i 1 0 z"): vranker stops the performance
;     once the whole loop has been fed in.
; The example below is a gentle tape-style saturation: quiet passages pass as
; they are, loud peaks are rounded off. Replace the body of instr 1 with your
; own processing.
<CsOptions>
</CsOptions>
<CsInstruments>
sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1

giFull  = 32767  ; full scale of the samples
giDrive = 1      ; how hard the saturation is pushed
giMix   = 0.5    ; share of the saturated signal

opcode Saturate, a, a
  ain xin
  ; tanh keeps small samples as they are and bends large ones down
  awet = tanh(ain / giFull * giDrive) / giDrive * giFull
  xout ain * (1 - giMix) + awet * giMix
endop

instr 1
  aL, aR ins
  aL Saturate aL
  aR Saturate aR
  outs aL, aR
endin
</CsInstruments>
<CsScore>
i 1 0 z
</CsScore>
</CsoundSynthesizer>
