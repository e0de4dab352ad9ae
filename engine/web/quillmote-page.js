// The page side of Quillmote's web window system: draws each presented frame on the canvas in the 3270 font, copies
// the program's log to the console, and answers window.quillmote for tests and tools.
'use strict';

var quillmotePage = (function () {
    const Columns = 80;
    const Rows = 24;
    const FontFamily = '"Quillmote 3270"';

    let canvas = null;
    let context = null;
    let status = null;
    let widthPixels = 1024;
    let heightPixels = 768;
    let glyphSize = 25;
    const colours = new Array(8).fill('#ffffff');
    // What the program presented last, and what the canvas shows (null: the canvas must be drawn whole).
    const presentedCharacters = new Uint8Array(Columns * Rows).fill(32);
    const presentedColours = new Uint8Array(Columns * Rows);
    let drawnCharacters = null;
    let drawnColours = null;
    let fittedRatio = 0;
    let exitCode = null;
    let framesPresented = 0;
    let firstFrameAt = null;
    let logFile = null;
    let logPath = null; // the log file's absolute path in the program's files
    let logPartial = '';
    const logDecoder = new TextDecoder();
    // "Run time" comes every frame, some thirty lines a second: the console gets them only when the address asks.
    const RunTimeLine = /^\[\d\d:\d\d:\d\d\]: Run time: -?\d+$/;
    let copyRunTimes = false;

    // A cell's box in the backing store's own pixels, its edges on whole pixels: a cell drawn again then covers all
    // of its pixels and none of its neighbours', where a fractional edge would leave a sliver of the glyph before.
    function cellBox(index) {
        const column = index % Columns;
        const row = Math.floor(index / Columns);
        const left = Math.round(column * canvas.width / Columns);
        const top = Math.round(row * canvas.height / Rows);
        return {left: left, top: top, width: Math.round((column + 1) * canvas.width / Columns) - left,
                height: Math.round((row + 1) * canvas.height / Rows) - top};
    }

    // The backing store follows the canvas's size on the page times the device pixel ratio, so glyphs stay crisp
    // at any size; setting the size clears the canvas and its font, so everything is drawn again.
    function fitBackingStore() {
        const box = canvas.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        fittedRatio = ratio;
        const width = Math.max(1, Math.round((box.width || widthPixels) * ratio));
        const height = Math.max(1, Math.round((box.height || heightPixels) * ratio));
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
        }
        context.font = 'bold ' + glyphSize + 'px ' + FontFamily;
        context.textBaseline = 'alphabetic';
        context.textAlign = 'left';
        drawnCharacters = null;
        drawPresented();
    }

    function drawCell(index) {
        const box = cellBox(index);
        context.save();
        context.beginPath();
        context.rect(box.left, box.top, box.width, box.height);
        context.clip();
        context.fillStyle = '#000000';
        context.fillRect(box.left, box.top, box.width, box.height);
        const character = presentedCharacters[index];
        if (character !== 32) {
            context.fillStyle = colours[presentedColours[index]] || colours[7];
            // In the window's pixels from the cell's corner: the pen on the baseline, one glyph size below the
            // cell's top, as the desktop window places it.
            context.translate(box.left, box.top);
            context.scale(canvas.width / widthPixels, canvas.height / heightPixels);
            context.fillText(String.fromCharCode(character), 0, glyphSize);
        }
        context.restore();
        drawnCharacters[index] = character;
        drawnColours[index] = presentedColours[index];
    }

    // Only the cells that changed since the canvas last showed a frame.
    function drawPresented() {
        if (drawnCharacters === null) {
            drawnCharacters = new Uint8Array(Columns * Rows);
            drawnColours = new Uint8Array(Columns * Rows);
            context.fillStyle = '#000000';
            context.fillRect(0, 0, canvas.width, canvas.height);
            for (let index = 0; index < Columns * Rows; ++index) {
                if (presentedCharacters[index] !== 32) {
                    drawCell(index);
                }
            }
            return;
        }
        for (let index = 0; index < Columns * Rows; ++index) {
            if (presentedCharacters[index] !== drawnCharacters[index] || presentedColours[index] !== drawnColours[index]) {
                drawCell(index);
            }
        }
    }

    function copyLogBytes(bytes) {
        const lines = (logPartial + logDecoder.decode(bytes, {stream: true})).split('\n');
        logPartial = lines.pop();
        for (const line of lines) {
            if (copyRunTimes || !RunTimeLine.test(line)) {
                console.log(line);
            }
        }
    }

    // Every write to the log goes to the console as it is made, whichever file holds it by then: a log that rolls
    // over, however often within a frame, loses no line on the way.
    function copyLogWrites(FS) {
        const write = FS.write;
        FS.write = function (stream, buffer, offset, length, position, canOwn) {
            const written = write.call(FS, stream, buffer, offset, length, position, canOwn);
            if (written > 0 && stream.path === logPath) {
                copyLogBytes(new Uint8Array(buffer.buffer, buffer.byteOffset + offset, written));
            }
            return written;
        };
    }

    function absolutePath(FS, name) {
        return name.startsWith('/') ? name : FS.cwd().replace(/\/$/, '') + '/' + name;
    }

    function say(text) {
        if (status) {
            status.textContent = text;
        }
    }

    function ended(code) {
        exitCode = code;
        say(code === 0 ? 'The game is over. Reload the page to play again.'
                       : 'The game stopped (exit code ' + code + '). Reload the page to try again.');
    }

    function loadProgram(program) {
        window.Module = {
            print: function (line) { console.log(line); },
            printErr: function (line) { console.error(line); },
            preRun: [function () {
                logPath = absolutePath(Module.FS, logFile);
                copyLogWrites(Module.FS);
            }],
            onExit: ended,
            // A crash is no exit: exitCode stays null, and the error reaches the console.
            onAbort: function (what) { say('The game failed: ' + what + '. Reload the page to try again.'); },
        };
        const script = document.createElement('script');
        script.src = program;
        document.body.appendChild(script);
    }

    return {
        // Loads the program once the font is there: a glyph drawn before it would be drawn in another font.
        start: function (program, log) {
            canvas = document.getElementById('qm-canvas');
            status = document.getElementById('qm-status');
            context = canvas.getContext('2d', {alpha: false});
            logFile = log;
            const asked = new URLSearchParams(window.location.search).get('runtime');
            copyRunTimes = asked !== null && asked !== '0';
            canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
            canvas.addEventListener('mousedown', function () { canvas.focus(); });
            const fontLoaded = document.fonts ? document.fonts.load('bold ' + glyphSize + 'px ' + FontFamily)
                                              : Promise.resolve();
            fontLoaded.catch(function () {}).then(function () { loadProgram(program); });
        },
        // From the program: the window's size in pixels and the glyphs' size. False where there is no canvas.
        open: function (width, height, size) {
            if (!canvas || !context) {
                return false;
            }
            widthPixels = width;
            heightPixels = height;
            glyphSize = size;
            fitBackingStore();
            new ResizeObserver(fitBackingStore).observe(canvas);
            canvas.focus();
            say('');
            return true;
        },
        setColour: function (index, red, green, blue, alpha) {
            colours[index] = 'rgba(' + red + ',' + green + ',' + blue + ',' + alpha / 255 + ')';
        },
        // The frame as pairs of bytes (character, colour) per cell, row by row.
        present: function (cells) {
            for (let index = 0; index < Columns * Rows; ++index) {
                presentedCharacters[index] = cells[2 * index];
                presentedColours[index] = cells[2 * index + 1];
            }
            // Zooming or moving to another screen changes the ratio without resizing the canvas on the page.
            if ((window.devicePixelRatio || 1) !== fittedRatio) {
                fitBackingStore();
            }
            drawPresented();
            framesPresented += 1;
            if (firstFrameAt === null) {
                firstFrameAt = performance.now();
            }
        },
        screenText: function () {
            const lines = [];
            for (let row = 0; row < Rows; ++row) {
                lines.push(String.fromCharCode.apply(null, presentedCharacters.subarray(row * Columns, (row + 1) * Columns)));
            }
            return lines.join('\n');
        },
        exitCode: function () { return exitCode; },
        framesPresented: function () { return framesPresented; },
        // Milliseconds from the start of the page's loading to the first frame shown; null before it.
        firstFrameMilliseconds: function () { return firstFrameAt; },
    };
})();

window.quillmote = {
    screenText: quillmotePage.screenText,
    exitCode: quillmotePage.exitCode,
    framesPresented: quillmotePage.framesPresented,
    firstFrameMilliseconds: quillmotePage.firstFrameMilliseconds,
};
