// What the desktop lends the program: the PC speaker's bell, as a square wave, and the
// browser's clipboard.
export class Desktop {
  beeps = 0; // how often the bell rang

  // The browser lets a page sound only after the user has done something on it.
  startAudio() {
    if (!this.audio && window.AudioContext) this.audio = new AudioContext();
    if (this.audio && this.audio.state === 'suspended') this.audio.resume();
  }

  // The PC speaker's bell: about 896 Hz, an eighth of a second, one at a time.
  beep() {
    this.beeps++;
    const audio = this.audio;
    if (!audio || audio.state !== 'running' || this.sounding) return;
    const tone = audio.createOscillator(), level = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 896;
    level.gain.value = 0.08;
    tone.connect(level).connect(audio.destination);
    this.sounding = true;
    tone.onended = () => { this.sounding = false; };
    tone.start();
    tone.stop(audio.currentTime + 0.12);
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
