// Keys as the scenarios name them: one character, or a key's name with modifiers before
// it ('Enter', 'Shift+Tab', 'Control+Equal'), the names of KeyboardEvent.key and .code.
export function SplitKeyName(name) {
  if ([...name].length === 1) return { modifiers: [], key: name };
  const parts = name.split('+');
  return { modifiers: parts.slice(0, -1), key: parts.at(-1) };
}

// A character that a US keyboard types with Shift held.
export const ShiftedOnUs = (c) => /^[A-Z~!@#$%^&*()_+{}|:"<>?]$/.test(c);
