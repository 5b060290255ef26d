// What the desktop lends the program: the PC speaker's bell, as a square wave, and the
// browser's clipboard.
export class Desktop {
  beeps = 0; // how often the bell rang

  // Made on a key, since the browser lets a page sound only after the user's input, and
  // suspended between bells: a running context costs the processor even in silence.
  startAudio() {
    if (this.audio || !window.AudioContext) return;
    this.audio = new AudioContext();
    this.audio.suspend();
  }

  // The PC speaker's bell: about 896 Hz, an eighth of a second, one at a time.
  beep() {
    this.beeps++;
    const audio = this.audio;
    if (!audio || this.sounding) return;
    this.sounding = true;
    audio.resume().then(() => {
      const tone = audio.createOscillator(), level = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 896;
      level.gain.value = 0.08;
      tone.connect(level).connect(audio.destination);
      tone.onended = () => {
        this.sounding = false;
        audio.suspend();
      };
      tone.start();
      tone.stop(audio.currentTime + 0.12);
    }, () => { this.sounding = false; });
  }

  putClipboard(text) {
    if (navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
  }

  // Null when the browser refuses.
  async clipboardText() {
    if (!navigator.clipboard) return null;
    return navigator.clipboard.readText().catch(() => null);
  }
}
