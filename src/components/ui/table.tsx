import * as React from 'react';
import { mergeClassNames } from '../../lib/utils';

type TableProps = React.TableHTMLAttributes<HTMLTableElement> & { ref?: React.Ref<HTMLTableElement> };
type SectionProps = React.HTMLAttributes<HTMLTableSectionElement> & {
  ref?: React.Ref<HTMLTableSectionElement>;
};
type RowProps = React.HTMLAttributes<HTMLTableRowElement> & { ref?: React.Ref<HTMLTableRowElement> };
type HeadProps = React.ThHTMLAttributes<HTMLTableCellElement> & { ref?: React.Ref<HTMLTableCellElement> };
type CellProps = React.TdHTMLAttributes<HTMLTableCellElement> & { ref?: React.Ref<HTMLTableCellElement> };

// The table itself is the wrapped element; the scrolling block around it carries no props.
function Table({ className, ...props }: TableProps) {
  return (
    <div className="relative w-full overflow-auto">
      <table className={mergeClassNames('w-full caption-bottom text-sm', className)} {...props} />
    </div>
  );
}

function TableHeader({ className, ...props }: SectionProps) {
  return <thead className={mergeClassNames('[&_tr]:border-b', className)} {...props} />;
}

function TableBody({ className, ...props }: SectionProps) {
  return <tbody className={mergeClassNames('[&_tr:last-child]:border-0', className)} {...props} />;
}

function TableRow({ className, ...props }: RowProps) {
  return (
    <tr className={mergeClassNames('border-b transition-colors hover:bg-muted/50', className)} {...props} />
  );
}

function TableHead({ className, ...props }: HeadProps) {
  return (
    <th
      className={mergeClassNames(
        'h-12 px-4 text-left align-middle font-medium text-muted-foreground',
        className,
      )}
      {...props}
    />
  );
}

function TableCell({ className, ...props }: CellProps) {
  return <td className={mergeClassNames('p-4 align-middle', className)} {...props} />;
}

export { Table, TableHeader, TableBody, TableRow, TableHead, TableCell };
