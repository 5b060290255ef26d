// The screen as a screen reader reads it: a visually hidden mirror written from the
// program's state after each screen update. The cursor's line (its number, the column
// and its text) and the prompt row are live regions, so that typing, moving and every
// prompt are spoken; the whole document is a region of its own to walk.
const $ = (id) => document.getElementById(id);

// Where the browser has no idle callback (WebKit has none), a short while after the key.
const WhenIdle = window.requestIdleCallback
  ? (work) => requestIdleCallback(work, { timeout: 500 })
  : (work) => setTimeout(work, 50);

export class Reader {
  // Each part is written only when it changed, so that a reader speaks only what did.
  show(id, text) {
    const element = $(id);
    if (element.textContent !== text) element.textContent = text;
  }

  // `program` is the running program (zylk3.js's Module) and its exported answers;
  // `graphics` whether its screen is shown (the text screen reads itself). Before the
  // document is on the screen, the title screen waits for a key. The whole document (up
  // to 300 lines) is written once the browser is idle, after the frame that shows the
  // key.
  update(program, graphics) {
    const line = program._PageCursorLine();
    if (line === 0) {
      if (graphics) this.show('reader-line', program.UTF8ToString(program._PageTitleScreenText()));
      return;
    }
    const text = program.UTF8ToString(program._PageCursorLineText());
    this.show('reader-line', `Line ${line}, column ${program._PageCursorColumn()}: ${text}`);
    this.show('reader-prompt', program.UTF8ToString(program._PagePromptText()).trim());
    if (this.documentDue) return;
    this.documentDue = true;
    WhenIdle(() => {
      this.documentDue = false;
      this.show('reader-document', program.UTF8ToString(program._PageDocumentText()));
    });
  }
}
