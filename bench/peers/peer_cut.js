// Runs one peer segmenter over a UTF-8 file, line by line, writing the words
// to standard output ("word" or "word/tag", blank-separated, one line per
// input line). Reports on standard error, as JSON, the CPU seconds of its
// start-up (loading the module and its dictionaries) and of the cut itself.
//
//     node peer_cut.js cpp|rust cut|tag FILE
const fs = require("fs");

const [which, mode, file] = process.argv.slice(2);
const cpu = () => { const u = process.cpuUsage(); return (u.user + u.system) / 1e6; };

const t0 = cpu();
let cut, tag;
if (which === "cpp") {
  const nj = require("nodejieba");
  nj.load();
  cut = (s) => nj.cut(s);
  tag = (s) => nj.tag(s).map((w) => w.word + "/" + w.tag);
} else if (which === "rust") {
  const { Jieba } = require("@node-rs/jieba");
  const { dict } = require("@node-rs/jieba/dict");
  const jieba = Jieba.withDict(dict);
  cut = (s) => jieba.cut(s, false);
  tag = (s) => jieba.tag(s, false).map((w) => w.word + "/" + w.tag);
} else {
  throw new Error("peer must be cpp or rust");
}
// A first call finishes whatever the module loads lazily.
(mode === "tag" ? tag : cut)("今天天气很好。");
const t1 = cpu();

const lines = fs.readFileSync(file, "utf8").split("\n");
const fn = mode === "tag" ? tag : cut;
const out = [];
let pending = 0;
for (const line of lines) {
  out.push(line.length > 0 ? fn(line).join(" ") : "");
  pending += line.length;
  if (pending > 1 << 20) {
    fs.writeSync(1, out.join("\n") + "\n");
    out.length = 0;
    pending = 0;
  }
}
fs.writeSync(1, out.join("\n"));
const t2 = cpu();
process.stderr.write(JSON.stringify({ startup: t1 - t0, cut: t2 - t1 }) + "\n");
