# Zembrola: every command a person and CI use.
.PHONY: setup run test bench dev page screenshot

setup:
	@./scripts/setup.sh

page: setup
	npm run -s build

run: setup
	@./scripts/run.sh

# The picture is taken through the debugging port, which only a test build opens: the test build
# of `make test`, in build/shell-test.
SHOT_BUILD := build/shell-test
screenshot: setup
	@npm run -s build
	@cmake -S shell -B $(SHOT_BUILD) -DCMAKE_BUILD_TYPE=Release -DZEMBROLA_TEST_BUILD=ON >/dev/null
	@cmake --build $(SHOT_BUILD) -j"$$(nproc)" --target zembrola zembrola-window-shot >/dev/null
	@node shell/tools/screenshot.mjs $(SHOT_BUILD)

test: setup
	@./scripts/test-all.sh

bench: setup
	@./scripts/bench.sh

dev: setup
	npx vite --host 127.0.0.1
