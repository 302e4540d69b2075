// The header's lines: the status line, which says what the page's
// directory holds or what just happened to a file (a save), and keeps
// saying it until the files change again; the pilots' buttons, or past a
// dozen pilots one list of them; and the files that no pilot name can
// open, summed up in one line that opens onto all of them with why.
"use strict";

// Past this many pilots their buttons give way to one list, so that the
// header keeps its size whatever the number of files.
const PILOT_BUTTONS = 12;

const statusLine = {
  line: document.getElementById("status"),
  pilots: document.getElementById("pilots"),
  unopenable: document.getElementById("unopenable"),

  show(text) {
    this.line.textContent = text;
  },

  files() {
    this.show(page.files.describe());
    const names = page.files.openable();
    this.pilots.replaceChildren(
        ...(names.length > PILOT_BUTTONS ? [pilotList(names)] : names.map(pilotButton)));
    this.pilots.hidden = names.length === 0;
    const count = page.files.unopenableCount();
    this.unopenable.hidden = count === 0;
    this.unopenable.querySelector("summary").textContent =
        count + (count === 1 ? " file" : " files") + " that no pilot name can open";
    const list = this.unopenable.querySelector("ul");
    list.setAttribute("aria-label", "Files that no pilot name can open, and why");
    list.replaceChildren(...page.files.unopenableLines().map((text) => {
      const item = document.createElement("li");
      item.textContent = text;
      return item;
    }));
  },
};

function pilotButton(name) {
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = name;
  button.title = "Open " + name + " in the editor";
  button.onclick = () => page.openPilot(name);
  return button;
}

// The pilots as one list, which opens a pilot as its button would when one
// is picked: from its open list (a click, a tap, Enter there), or by Enter
// on the closed list. The arrows and letters on the closed list only move
// through it (the browser changes its choice as they come, in the same
// task as the key).
function pilotList(names) {
  const list = document.createElement("select");
  list.id = "pilot-list";
  list.title = "Open a pilot in the editor";
  const prompt = new Option(names.length + " pilots: choose one", "");
  prompt.disabled = true;
  list.add(prompt);
  for (const name of names) list.add(new Option(name, name));
  list.selectedIndex = 0;
  let keyed = false;
  const open = () => {
    const name = list.value;
    list.selectedIndex = 0;
    if (name) page.openPilot(name);
  };
  list.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      open();
      return;
    }
    keyed = true;
    setTimeout(() => (keyed = false));
  });
  list.addEventListener("change", () => keyed || open());
  return list;
}
