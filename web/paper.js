// The paper the print view lays its pages on and the browser's print dialog prints them
// on: Letter or A4, as the user chose it in this browser, or as the paper of the
// browser's region.
// Sheets in inches.
export const Papers = {
  letter: { width: 8.5, height: 11, css: 'letter' },
  a4: { width: 210 / 25.4, height: 297 / 25.4, css: 'A4' },
};

// Where offices buy Letter; everywhere else it is A4.
const LetterRegions = ['US', 'CA', 'MX', 'BZ', 'CL', 'CO', 'CR', 'GT', 'NI', 'PA', 'PE', 'PH', 'PR', 'SV', 'VE'];
const PaperKey = 'zylk3 paper';

function RegionPaper() {
  try {
    // A bare language stands for its likeliest region: "en" is the US.
    return LetterRegions.includes(new Intl.Locale(navigator.language).maximize().region) ? 'letter' : 'a4';
  } catch {
    return 'a4';
  }
}

export function ChosenPaper() {
  let kept = null;
  try {
    kept = localStorage.getItem(PaperKey);
  } catch {}  // a browser that keeps nothing for the page
  return Object.hasOwn(Papers, kept) ? kept : RegionPaper();
}

// The choice is kept, and the print dialog's sheets follow it.
export function UsePaper(paper) {
  try {
    localStorage.setItem(PaperKey, paper);
  } catch {}
  SetPrintedSheet(paper);
}

export function SetPrintedSheet(paper) {
  let style = document.getElementById('paper-size');
  if (!style) {
    style = document.createElement('style');
    style.id = 'paper-size';
    document.head.append(style);
  }
  // Each canvas is the whole sheet, in the sheet's own lengths: a print's vw and vh are
  // not the sheet's in every browser (Firefox drew a third of it).
  const { width, height, css } = Papers[paper];
  style.textContent = `@page { size: ${css}; margin: 0; }
    @media print { .print canvas { width: ${width}in !important; height: ${height}in; } }`;
}
